// The count of placemarks that a conversion hands back is what the document
// holds, whatever the options leave out or add: positions without a fix,
// waypoints, the track with time.
#include <gtest/gtest.h>

#include <string>

#include "nmea/NmeaLogConversion.h"
#include "platform/FileSystem.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::nmea {
namespace {

using options::ConversionOptions;

TEST(ConvertNmeaLog, CountsThePlacemarksTheDocumentHolds) {
  struct Case {
    const char* what;
    bool ConversionOptions::*option;  // turned over from its default
  };
  const Case cases[] = {
      {"defaults", nullptr},
      {"no-fix positions left out", &ConversionOptions::DisplayGPSNoFixPositionsAsWaypoints},
      {"time stamps and the track with time", &ConversionOptions::TimeStamps},
      {"every talker", &ConversionOptions::AllSatelliteSystems},
  };
  const std::string logs[] = {support::TestDataPath("realistic.nmea"),
                              support::TestDataPath("hostile.nmea"),
                              LORVANE_SOURCE_DIR "/examples/sample.nmea"};
  for (const std::string& log : logs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(log + ", " + c.what);
      support::ScopedTempFolder folder;
      const std::string logPath = folder.WriteFile("drive.nmea", support::ReadFileBytes(log));
      ConversionOptions options;
      if (c.option != nullptr) options.*c.option = !(options.*c.option);
      const NmeaConversion converted = ConvertNmeaLog(logPath, options);
      const std::string document = support::ReadFileBytes(converted.Path);
      const auto placemarks = support::Between(document, "<Placemark>", "</Placemark>");
      EXPECT_EQ(converted.Placemarks, static_cast<std::int64_t>(placemarks.size()));
    }
  }
}

}  // namespace
}  // namespace lorvane::nmea
