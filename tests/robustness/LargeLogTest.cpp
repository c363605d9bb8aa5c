// A log of 200 MB without a single line end. The sentence that it makes is
// held whole, by design; the run must still come to its end and write a
// document that holds none of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/ChildProgram.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

constexpr std::uint64_t kLogSize = 200u << 20;

TEST(LargeLog, TwoHundredMegabytesWithoutALineEndConvert) {
  support::ScopedTempFolder folder;
  const std::string logPath = folder.Path() + "endless.nmea";
  {
    // One position, then a satellite sentence whose last field never ends.
    std::ofstream log(logPath, std::ios::binary);
    log << "$GPRMC,120000,A,4807.038,N,01131.000,E,0.0,0,141226,,*00"
        << "$GPGSV,1,1,01,04,40,083,";
    const std::string block(1u << 20, '7');
    for (auto written = static_cast<std::uint64_t>(log.tellp()); written < kLogSize;
         written += block.size()) {
      log.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ASSERT_TRUE(log.good());
  }

  const auto result = support::RunChild(LORVANE_CONVERT_PROGRAM, {"--defaults", logPath});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, logPath + ".kml\t1\n");
  const std::string document = support::ReadFileBytes(logPath + ".kml");
  EXPECT_EQ(support::XmlProblem(document), "");
  EXPECT_EQ(document.find("7777777777"), std::string::npos);
  RecordProperty("peak_memory_kib", std::to_string(result.peakMemoryKiB));
}

}  // namespace
}  // namespace lorvane
