#include "nmea/PositionPlacemark.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "PositionPlacemarkTestRun.h"
#include "lorvane/WebAddresses.h"
#include "nmea/Statistics.h"
#include "platform/ConversionError.h"
#include "platform/ScopedEnvironmentVariable.h"
#include "support/DocumentChecks.h"

namespace lorvane::nmea {
namespace {

using placemark_test::Contains;
using placemark_test::Flush;
using placemark_test::Flushed;
using placemark_test::OrdinaryFix;
using placemark_test::ReadBack;
using placemark_test::SectionText;

const std::string kBase(kWebBaseUrl);

std::string Wrapped(std::string_view positions) {
  return "<Folder>" + std::string(positions) + "</Folder>";
}

TEST(WritePositionPlacemark, WritesTheWholePlacemarkAndBothTrackPoints) {
  PositionRecord record = OrdinaryFix();
  record.Time = "12:30:00";
  record.SpeedKnots = "10";
  record.SatellitesInView = "08";
  record.RecordSets = "RMC GGA GSV GSA ";
  record.SatellitesUsed = 5;
  record.SatelliteTable.push_back({5, 45, 120, 38});
  record.SatelliteTable.push_back({12, 10, 300, 0});
  record.SatelliteCount = 2;
  record.UsedPrnSet.set(5);
  const PositionRecord before = record;

  options::ConversionOptions options;
  PositionOutput output(options, ".");
  WritePositionPlacemark(output, record);
  const Flushed flushed = ReadBack(output);

  const std::string expected =
      "<Placemark><name>12:30:00 UTC</name>"
      "<description><![CDATA[<TABLE><TR><TD width=200>12:30:00 UTC time<BR>"
      "speed: 18.5 km/h<BR>height: 592.3 m<BR>number of satellites: 5 of 2<BR>"
      "HDOP: 0.9<P>set by RMC GGA GSV GSA </TD>"
      "<TD><A HREF='" +
      kBase + "satview.php4?AppVer=" + std::string(kProgramVersion) +
      "&Ver=2"
      "&Sat=1,5,45,120,38,0,12,10,300,0,&X=11.5166666666667&Y=48.1173&time=12:30:00"
      "&velocity=18.5&HDOP=0.9&Height=545.4&GeoideHeight=46.9'>"
      "<IMG SRC='" +
      kBase +
      "satviewimage.php4?Sat=1,5,45,120,38,0,12,10,300,0,'"
      " width=100 height=100><BR>more details</A></TD></TR></TABLE>]]></description>"
      "<LookAt><latitude>48.1173</latitude><longitude>11.5166666666667</longitude>"
      "<range>500</range></LookAt>"
      "<Style><IconStyle><color>ff00ffff</color><scale>1.0</scale>"
      "<Icon><href>" +
      kBase +
      "gpsposicon_rect.png</href></Icon></IconStyle>"
      "<LabelStyle><scale>0.8</scale></LabelStyle></Style>"
      "<styleUrl>root://styles#default</styleUrl><Point><extrude>1</extrude>"
      "<altitudeMode>relativeToGround</altitudeMode>"
      "<coordinates>11.5166666666667,48.1173,18</coordinates></Point></Placemark>";
  EXPECT_EQ(flushed.positions, expected);
  EXPECT_EQ(flushed.plainTrack, "11.5166666666667,48.1173,0 ");
  EXPECT_EQ(flushed.profileTrack, "11.5166666666667,48.1173,18 ");
  EXPECT_EQ(support::XmlProblem(Wrapped(flushed.positions)), "");

  EXPECT_EQ(flushed.positionCount, 1);
  EXPECT_EQ(flushed.satellitesUsedSum, 5);
  EXPECT_EQ(flushed.satellitesSeenSum, 8);
  EXPECT_EQ(flushed.hdopSum, static_cast<long double>(0.9));

  // The caller resets the record itself; the writer only reads it.
  EXPECT_EQ(record.Time, before.Time);
  EXPECT_EQ(record.Hdop, before.Hdop);
  EXPECT_EQ(record.SatellitesInView, before.SatellitesInView);
  EXPECT_EQ(record.SatellitesUsed, before.SatellitesUsed);
  EXPECT_EQ(record.SatelliteCount, before.SatelliteCount);
  EXPECT_EQ(record.UsedPrnSet, before.UsedPrnSet);
}

TEST(WritePositionPlacemark, AddsEachPositionAfterTheLastInEverySection) {
  options::ConversionOptions options;
  PositionOutput output(options, ".");
  for (const char* longitude : {"11.5", "11.6"}) {
    PositionRecord record = OrdinaryFix();
    record.Longitude = longitude;
    WritePositionPlacemark(output, record);
  }
  const Flushed flushed = ReadBack(output);
  EXPECT_EQ(flushed.plainTrack, "11.5,48.1173,0 11.6,48.1173,0 ");
  EXPECT_EQ(flushed.profileTrack, "11.5,48.1173,0 11.6,48.1173,0 ");
  EXPECT_LT(flushed.positions.find("<coordinates>11.5,"),
            flushed.positions.find("<coordinates>11.6,"));
  EXPECT_EQ(flushed.positionCount, 2);
  EXPECT_EQ(flushed.satellitesUsedSum, 14);
}

struct FixCase {
  std::string_view longitude;
  std::string_view latitude;
  bool asWaypoints;
  bool inTraces;
  bool placemark;
  bool trackPoints;
};

TEST(WritePositionPlacemark, WritesPositionsWithoutAFixOnlyWhereTheOptionsAsk) {
  const FixCase cases[] = {
      // No coordinates at all that second: drawn nowhere, whatever the options.
      {"0", "0", false, false, false, false},
      {"0", "0", false, true, false, false},
      {"0", "0", true, false, false, false},
      {"0", "0", true, true, false, false},
      {"-0.0", "east", true, true, false, false},
      // One coordinate 0 is a position without a fix: the options decide.
      {"0", "48.1173", false, false, false, false},
      {"0", "48.1173", true, false, true, false},
      {"11.5", "0", false, true, false, true},
      {"11.5", "0", true, true, true, true},
      {"11.5", "0", false, false, false, false},
      {"-0.0", "48.1173", false, false, false, false},
      {"east", "48.1173", false, false, false, false},
      {"11.5", "48.1173", false, false, true, true},
      {"-0.0001", "-33.9", false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.longitude) + " " + std::string(c.latitude) +
                 (c.asWaypoints ? " waypoints" : "") + (c.inTraces ? " traces" : ""));
    PositionRecord record = OrdinaryFix();
    record.Longitude = c.longitude;
    record.Latitude = c.latitude;
    record.SpeedKnots = "10";
    options::ConversionOptions options;
    options.DisplayGPSNoFixPositionsAsWaypoints = c.asWaypoints;
    options.DisplayGPSNoFixPositionsInTraces = c.inTraces;
    const Flushed flushed = Flush(record, options);

    const std::string tuple = std::string(c.longitude) + "," + std::string(c.latitude);
    EXPECT_EQ(flushed.positions.empty(), !c.placemark);
    EXPECT_EQ(flushed.plainTrack, c.trackPoints ? tuple + ",0 " : "");
    // The position's own icon height, also when it has no placemark.
    EXPECT_EQ(flushed.profileTrack, c.trackPoints ? tuple + ",18 " : "");
    EXPECT_EQ(flushed.positionCount, 1);
    EXPECT_EQ(flushed.satellitesUsedSum, c.placemark ? 7 : 0);
    EXPECT_EQ(flushed.satellitesSeenSum, c.placemark ? 8 : 0);
    EXPECT_EQ(flushed.hdopSum, c.placemark ? static_cast<long double>(0.9) : 0.0L);
  }
}

struct ScaleCase {
  std::string_view hdop;
  std::string_view scale;
  double added;
};

TEST(WritePositionPlacemark, SizesTheIconByHdopWithEachBoundInTheLowerClass) {
  const ScaleCase cases[] = {
      {"0.9", "1.0", 0.9},
      {"2", "1.0", 2},
      {"2.5", "0.9", 2.5},
      {"3", "0.9", 3},
      {"3.5", "0.8", 3.5},
      {"4", "0.8", 4},
      {"4.1", "0.7", 4.1},
      {"8", "0.7", 8},
      {"8.5", "0.6", 8.5},
      {"12", "0.6", 12},
      {"12.5", "0.5", 12.5},
      {"20", "0.5", 20},
      {"20.1", "0.4", 20.1},
      {"-3", "1.0", -3},
      {" 2.5", "0.9", 2.5},
      {"2.5e1", "0.4", 25},
      // Not numbers: the icon keeps its full size and the sum grows by 1.
      {"", "1.0", 1},
      {"2 ", "1.0", 1},
      {".5", "1.0", 1},
      {"2,5", "1.0", 1},
      {"1e999", "1.0", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hdop);
    PositionRecord record = OrdinaryFix();
    record.Hdop = c.hdop;
    const Flushed flushed = Flush(record);
    EXPECT_TRUE(
        Contains(flushed.positions, "</color><scale>" + std::string(c.scale) + "</scale><Icon>"))
        << flushed.positions;
    EXPECT_EQ(flushed.hdopSum, static_cast<long double>(c.added));
  }
}

struct ColourCase {
  std::int32_t satellitesUsed;
  std::string_view colour;
};

TEST(WritePositionPlacemark, ColoursTheIconBySatellitesUsed) {
  const ColourCase cases[] = {
      {0, "ff0000ff"}, {3, "ff0000ff"}, {4, "ff0055ff"},  {5, "ff00ffff"},
      {6, "ff00ffff"}, {7, "ff00ff00"}, {12, "ff00ff00"}, {-1, "ff00ff00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.satellitesUsed);
    PositionRecord record = OrdinaryFix();
    record.SatellitesUsed = c.satellitesUsed;
    const Flushed flushed = Flush(record);
    EXPECT_TRUE(Contains(flushed.positions,
                         "<IconStyle><color>" + std::string(c.colour) + "</color><scale>"));
    EXPECT_EQ(flushed.satellitesUsedSum, c.satellitesUsed);
  }
}

struct SeenCase {
  std::string_view inView;
  std::int32_t used;
  std::int64_t seenSum;
};

TEST(WritePositionPlacemark, CountsSatellitesSeenAsAtLeastThoseUsed) {
  const SeenCase cases[] = {
      {"", 6, 6},  {"", 2, 4},     {"x", 0, 4},  {"12", 6, 12},
      {"3", 6, 6}, {"$0C", 0, 12}, {" 9", 9, 9}, {"-2", -5, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inView);
    PositionRecord record = OrdinaryFix();
    record.SatellitesInView = c.inView;
    record.SatellitesUsed = c.used;
    const Flushed flushed = Flush(record);
    EXPECT_EQ(flushed.satellitesSeenSum, c.seenSum);
    EXPECT_EQ(flushed.satellitesUsedSum, c.used);
  }
}

struct NameCase {
  std::string_view time;
  std::optional<std::string_view> labelScale;  // also: named at all
};

TEST(WritePositionPlacemark, NamesAndLabelsOnlyWholeMinutes) {
  const NameCase cases[] = {
      {"12:34:00", "0.5"},        {"12:30:00", "0.8"},          {"00:00:00", "0.8"},
      {"12:34:05", std::nullopt}, {"12:34:0000", std::nullopt}, {"1:2:00", std::nullopt},
      {":23:59", std::nullopt},   {"::", std::nullopt},         {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    PositionRecord record = OrdinaryFix();
    record.Time = c.time;
    const Flushed flushed = Flush(record);
    if (c.labelScale) {
      EXPECT_TRUE(flushed.positions.starts_with("<Placemark><name>" + std::string(c.time) +
                                                " UTC</name><description>"));
      EXPECT_TRUE(Contains(flushed.positions, "</IconStyle><LabelStyle><scale>" +
                                                  std::string(*c.labelScale) +
                                                  "</scale></LabelStyle></Style>"));
    } else {
      EXPECT_TRUE(flushed.positions.starts_with("<Placemark><description>"));
      EXPECT_TRUE(Contains(flushed.positions, "</IconStyle></Style>"));
      EXPECT_FALSE(Contains(flushed.positions, "<LabelStyle>"));
    }
  }
}

struct ElevationCase {
  std::string_view speedKnots;
  std::string_view altitude;
  std::string_view separation;
  bool heightRepresentsVelocity;
  std::string_view elevation;
};

TEST(WritePositionPlacemark, RaisesTheIconBySpeedOrHeightTruncatedAndClamped) {
  const ElevationCase cases[] = {
      {"10", "100", "48", true, "18"},
      {"2", "100", "48", true, "3"},
      {"10", "100", "48", false, "52"},
      {"10", "-5.5", "0", false, "-5"},
      {"-10", "0", "0", true, "-18"},
      {"", "", "", true, "0"},
      // Beyond the range of a double the altitude is no number and counts as 0.
      {"0", "1e999", "48", false, "-48"},
      {"1e18", "0", "0", true, "1850000000000000000"},
      // The speed in km/h is infinite or beyond 64 bits: held at the limits.
      {"1e308", "0", "0", true, "9223372036854775807"},
      {"-1e308", "0", "0", true, "-9223372036854775808"},
      {"1e19", "0", "0", true, "9223372036854775807"},
      {"0", "1e308", "-1e308", false, "9223372036854775807"},
      {"0", "-1e308", "1e308", false, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.speedKnots) + " " + std::string(c.altitude) + " " +
                 std::string(c.separation));
    PositionRecord record = OrdinaryFix();
    record.SpeedKnots = c.speedKnots;
    record.Altitude = c.altitude;
    record.GeoidSeparation = c.separation;
    options::ConversionOptions options;
    options.HeightRepresentsVelocity = c.heightRepresentsVelocity;
    const Flushed flushed = Flush(record, options);

    const std::string tuple = "11.5166666666667,48.1173," + std::string(c.elevation);
    EXPECT_TRUE(Contains(flushed.positions, "<coordinates>" + tuple + "</coordinates>"));
    EXPECT_EQ(flushed.profileTrack, tuple + " ");
    EXPECT_EQ(flushed.plainTrack, "11.5166666666667,48.1173,0 ");
    const std::string icon =
        c.heightRepresentsVelocity ? "gpsposicon_rect.png" : "gpsposicon_circle.png";
    EXPECT_TRUE(Contains(flushed.positions, "<Icon><href>" + kBase + icon + "</href></Icon>"));
  }
}

TEST(WritePositionPlacemark, KeepsAnInfiniteHdopSumInfinite) {
  options::ConversionOptions options;
  PositionOutput output(options, ".");
  output.HdopSum = std::numeric_limits<long double>::infinity();
  PositionRecord record = OrdinaryFix();
  WritePositionPlacemark(output, record);
  EXPECT_EQ(output.HdopSum, std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(Contains(SectionText(output.PositionsSection), "</Placemark>"));
  // As printf writes it, padded to the field.
  EXPECT_TRUE(
      Contains(StatisticsText(output.Totals(), ".", "log.nmea"), "average HDOP:   inf<BR>"));
}

// Points the temporary folder at a place that does not exist, so that a
// section that outgrows its memory cannot spill and its write fails.
// Windows takes the folder from TMP first.
class UnusableTempFolder {
#ifdef _WIN32
  platform::ScopedEnvironmentVariable variable_{"TMP", "/nonexistent/lorvane-placemark-test/"};
#else
  platform::ScopedEnvironmentVariable variable_{"TMPDIR", "/nonexistent/lorvane-placemark-test/"};
#endif
};

// Fills `section` so that only `room` more bytes fit in its memory.
void LeaveRoom(kml::KmlSection& section, std::size_t room) {
  section.Append(std::string(kml::KmlSection::kDefaultMemoryLimit - room, 'x'));
}

TEST(WritePositionPlacemarkFailure, ClosesTheBegunPlacemarkAndPassesTheErrorOn) {
  UnusableTempFolder tempFolder;
  options::ConversionOptions options;
  PositionOutput output(options, ".");
  PositionRecord record = OrdinaryFix();
  // "<Placemark>" and "</Placemark>" fit, the description does not.
  LeaveRoom(output.PositionsSection, 11 + 12 + 5);

  EXPECT_THROW(WritePositionPlacemark(output, record), platform::ConversionError);
  EXPECT_TRUE(SectionText(output.PositionsSection).ends_with("x<Placemark></Placemark>"));
  EXPECT_EQ(SectionText(output.PlainTrackSection), "");
  EXPECT_EQ(SectionText(output.ProfileTrackSection), "");
  EXPECT_EQ(output.PositionCount, 0);
  EXPECT_EQ(output.SatellitesUsedSum, 0);
}

TEST(WritePositionPlacemarkFailure, LeavesTheHdopSumAloneWhenTheScaleCannotBeWritten) {
  const PositionRecord record = OrdinaryFix();
  const std::string reference = Flush(record).positions;
  constexpr std::string_view kColourEnd = "</color>";
  const std::size_t upToScale = reference.find(kColourEnd) + kColourEnd.size();

  UnusableTempFolder tempFolder;
  options::ConversionOptions options;
  PositionOutput output(options, ".");
  PositionRecord written = record;
  // After the colour neither scale text fits any more, "</Placemark>" does.
  LeaveRoom(output.PositionsSection, upToScale + 15);

  EXPECT_THROW(WritePositionPlacemark(output, written), platform::ConversionError);
  EXPECT_TRUE(SectionText(output.PositionsSection).ends_with("</color></Placemark>"));
  EXPECT_EQ(output.HdopSum, 0.0L);
  EXPECT_EQ(output.SatellitesUsedSum, 7);
  EXPECT_EQ(output.PositionCount, 0);
}

// A track point that cannot be written is not dropped in silence: the
// document would lack it without a word. The failure ends the position, and
// with it the conversion.
TEST(WritePositionPlacemarkFailure, PassesOnATrackPointThatCannotBeWritten) {
  for (const bool plainFails : {true, false}) {
    SCOPED_TRACE(plainFails ? "plain track fails" : "profile track fails");
    UnusableTempFolder tempFolder;
    options::ConversionOptions options;
    PositionOutput output(options, ".");
    PositionRecord record = OrdinaryFix();
    kml::KmlSection& failing = plainFails ? output.PlainTrackSection : output.ProfileTrackSection;
    LeaveRoom(failing, 3);

    EXPECT_THROW(WritePositionPlacemark(output, record), platform::ConversionError);
    EXPECT_EQ(SectionText(failing).size(), kml::KmlSection::kDefaultMemoryLimit - 3);
    EXPECT_TRUE(SectionText(output.PositionsSection).ends_with("</Placemark>"));
    EXPECT_EQ(output.PositionCount, 0);
  }
}

}  // namespace
}  // namespace lorvane::nmea
