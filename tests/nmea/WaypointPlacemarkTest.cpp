#include "nmea/WaypointPlacemark.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/RecordingPositions.h"
#include "fakes/RecordingTarget.h"
#include "lorvane/WebAddresses.h"
#include "nmea/SentenceInterpretation.h"
#include "support/DocumentChecks.h"

namespace lorvane::nmea {
namespace {

// A reading side whose waypoints go to a target of their own (the section's
// head is written by the document, not by the handler, so it holds only the
// placemarks).
struct WaypointRun {
  const options::ConversionOptions options;
  fakes::RecordingPositions positions;
  fakes::RecordingTarget waypoints;
  ConversionRun run{options, positions, waypoints};

  void Feed(std::string_view sentence) {
    run.SentenceText = sentence;
    InterpretSentence(run);
  }
};

std::string ExpectedPlacemark(std::string_view cdataName, std::string_view longitude,
                              std::string_view latitude) {
  const std::string icon = "<href>" + std::string(kTargetIconUrl) + "</href>";
  return "<Placemark><name><![CDATA[" + std::string(cdataName) +
         "]]></name>"
         "<Style id=\"sh_target\"><IconStyle><scale>1.4</scale><Icon>" +
         icon +
         "</Icon></IconStyle></Style>"
         "<StyleMap id=\"msn_target\"><Pair><key>normal</key><styleUrl>#sn_target</styleUrl></Pair>"
         "<Pair><key>highlight</key><styleUrl>#sh_target</styleUrl></Pair></StyleMap>"
         "<Style id=\"sn_target\"><IconStyle><scale>1.2</scale><Icon>" +
         icon +
         "</Icon></IconStyle></Style>"
         "<LookAt><longitude>" +
         std::string(longitude) + "</longitude><latitude>" + std::string(latitude) +
         "</latitude><altitude>0</altitude><range>3000</range><tilt>0</tilt><heading>0</heading>"
         "</LookAt><styleUrl>#msn_target</styleUrl><Point><coordinates>" +
         std::string(longitude) + "," + std::string(latitude) +
         ",0</coordinates></Point></Placemark>";
}

struct WaypointCase {
  std::string_view sentence;
  std::string_view cdataName;
  std::string_view longitude;
  std::string_view latitude;
};

TEST(HandleWpl, WritesOnePlacemarkPerSentence) {
  const WaypointCase cases[] = {
      {"$GPWPL,4807.038,N,01131.000,E,WPT1*6C", "WPT1", "11.5166666666667", "48.1173"},
      {"$GPWPL,3345.000,S,07030.000,W,SOUTH*00", "SOUTH", "-70.5", "-33.75"},
      {"$GPWPL,4807.038,N,01131.000,E,WPT1", "", "11.5166666666667", "48.1173"},
      // No name field: the second hemisphere reads empty, the name is "W".
      {"$GPWPL,4807.038,N,01131.000,W*hh", "W", "11.5166666666667", "48.1173"},
      {"$GPWPL,4807.038,N,01131.000,E,HOME,2*00", "HOME,2", "11.5166666666667", "48.1173"},
      {"$GPWPL", "", "0", "0"},
      {"$gpwpl,4807.038,N,01131.000,E,low*00", "low", "11.5166666666667", "48.1173"},
      {"$GPWPL,4807.038,N,01131.000,E, two blanks *00", " two blanks ", "11.5166666666667",
       "48.1173"},
      {"$GPWPL,4807.038,N,01131.000,E,a]]>b<&*00", "a]]]]><![CDATA[>b<&", "11.5166666666667",
       "48.1173"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    WaypointRun w;
    w.Feed(c.sentence);
    const std::string& placemark = w.waypoints.Bytes;
    EXPECT_EQ(placemark, ExpectedPlacemark(c.cdataName, c.longitude, c.latitude));
    EXPECT_EQ(w.run.WaypointCount, 1);
    EXPECT_EQ(support::XmlProblem("<r>" + placemark + "</r>"), "");
  }
}

TEST(HandleWpl, LeavesThePositionAlone) {
  WaypointRun w;
  for (const char* sentence :
       {"$GPWPL,4807.038,N,01131.000,E,A*00", "$GPWPL,4807.038,N,01131.000,E,B*00"}) {
    w.Feed(sentence);
  }
  EXPECT_EQ(w.run.WaypointCount, 2);
  EXPECT_FALSE(w.run.Record.EpochOpen);
  EXPECT_EQ(w.run.Record.Latitude, "0");
  EXPECT_EQ(w.run.PositionCount, 0);
  EXPECT_TRUE(w.positions.Records.empty());
  const std::string& text = w.waypoints.Bytes;
  EXPECT_LT(text.find("<![CDATA[A]]>"), text.find("<![CDATA[B]]>"));
}

}  // namespace
}  // namespace lorvane::nmea
