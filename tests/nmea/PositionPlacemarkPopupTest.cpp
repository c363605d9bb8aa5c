#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PositionPlacemarkTestRun.h"
#include "lorvane/WebAddresses.h"
#include "nmea/PopupDescription.h"
#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotSvg.h"
#include "support/DocumentChecks.h"

namespace lorvane::nmea {
namespace {

using options::ConversionOptions;
using placemark_test::Contains;
using placemark_test::Flush;
using placemark_test::Flushed;
using placemark_test::OnlyPopupRow;
using placemark_test::OrdinaryFix;

const std::string kBase(kWebBaseUrl);

std::string DescriptionWithRow(std::string_view row) {
  return "<description><![CDATA[<TABLE><TR><TD width=200>" + std::string(row) +
         "</TD><TD></TD></TR></TABLE>]]></description>";
}

PositionRecord PopupRecord() {
  PositionRecord record = OrdinaryFix();
  record.SpeedKnots = "2";
  record.Altitude = "100";
  record.GeoidSeparation = "48";
  return record;
}

struct RowCase {
  bool ConversionOptions::*option;
  std::string_view row;
};

TEST(PopupDescription, ShowsExactlyTheRowsThatAreSwitchedOn) {
  const RowCase cases[] = {
      {nullptr, ""},
      {&ConversionOptions::IconInfo_Time, "12:34:05 UTC time<BR>"},
      {&ConversionOptions::IconInfo_Speed, "speed:  3.7 km/h<BR>"},
      {&ConversionOptions::IconInfo_Height, "height: 148.0 m<BR>"},
      {&ConversionOptions::IconInfo_NumberOfSatellites, "number of satellites: 7 of 0<BR>"},
      {&ConversionOptions::IconInfo_HDOP, "HDOP: 0.9<P>"},
      {&ConversionOptions::IconInfo_AvailableRecordSets, "set by RMC GGA "},
      // Without satellites in the table there is nothing to link to.
      {&ConversionOptions::IconInfo_PositionOfSatellites, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Flush(PopupRecord(), OnlyPopupRow(c.option)).Description(),
              DescriptionWithRow(c.row));
  }
}

TEST(PopupDescription, ShowsAnEmptyHdopAsAnEmptyRow) {
  PositionRecord record = PopupRecord();
  record.Hdop = "";
  EXPECT_EQ(Flush(record, OnlyPopupRow(&ConversionOptions::IconInfo_HDOP)).Description(),
            DescriptionWithRow("HDOP: <P>"));
}

struct SpeedCase {
  std::string_view knots;
  bool kmh;
  std::string_view row;
};

TEST(PopupDescription, ShowsTheSpeedInTheChosenUnit) {
  const SpeedCase cases[] = {
      {"10", true, "speed: 18.5 km/h<BR>"},
      // Miles per hour: 18.5 km/h / 1.609344, not the knots again.
      {"10", false, "speed: 11.5 mph<BR>"},
      {"2", true, "speed:  3.7 km/h<BR>"},
      {"2", false, "speed:  2.3 mph<BR>"},
      {"100", true, "speed: 185.0 km/h<BR>"},
      {"abc", true, "speed:  0.0 km/h<BR>"},
      {"1e308", true, "speed:  inf km/h<BR>"},
      {"-1e308", false, "speed: -inf mph<BR>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.knots) + (c.kmh ? " km/h" : " mph"));
    PositionRecord record = PopupRecord();
    record.SpeedKnots = c.knots;
    ConversionOptions options = OnlyPopupRow(&ConversionOptions::IconInfo_Speed);
    options.VelocityUnit_kmh = c.kmh;
    EXPECT_EQ(Flush(record, options).Description(), DescriptionWithRow(c.row));
  }
}

struct HeightCase {
  std::string_view altitude;
  std::string_view separation;
  bool metres;
  std::string_view row;
};

TEST(PopupDescription, ShowsAltitudePlusSeparationInTheChosenUnit) {
  const HeightCase cases[] = {
      {"100", "48", true, "height: 148.0 m<BR>"},
      {"100", "48", false, "height: 485.6 feet<BR>"},
      {"100", "0", true, "height: 100.0 m (no geoid correction)<BR>"},
      {"100", "0", false, "height: 328.1 feet (no geoid correction)<BR>"},
      {"100", "-0.0", true, "height: 100.0 m (no geoid correction)<BR>"},
      {"100", "", true, "height: 100.0 m (no geoid correction)<BR>"},
      {"-5.5", "0", true, "height: -5.5 m (no geoid correction)<BR>"},
      // An exact half rounds away from zero.
      {"0.25", "0", true, "height:  0.3 m (no geoid correction)<BR>"},
      {"1e999", "48", true, "height: 48.0 m<BR>"},
      {"1e308", "1e308", true, "height:  inf m<BR>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.altitude) + " " + std::string(c.separation));
    PositionRecord record = PopupRecord();
    record.Altitude = c.altitude;
    record.GeoidSeparation = c.separation;
    ConversionOptions options = OnlyPopupRow(&ConversionOptions::IconInfo_Height);
    options.VelocityUnit_kmh = c.metres;
    EXPECT_EQ(Flush(record, options).Description(), DescriptionWithRow(c.row));
  }
}

TEST(PopupDescription, WritesNumbersWithTheRegionalDecimalSeparator) {
  PositionRecord record = PopupRecord();
  record.SpeedKnots = "10";
  record.SatelliteTable.push_back({7, 5, 6, 0});
  record.SatelliteCount = 1;
  const std::string description = Flush(record, {}, ",").Description();
  EXPECT_TRUE(Contains(description, "<BR>speed: 18,5 km/h<BR>height: 148,0 m<BR>"));
  EXPECT_TRUE(Contains(description, "&velocity=18,5&HDOP="));
}

TEST(PopupDescription, LinksTheSatelliteViewWithTheSpeedAlwaysInKmh) {
  PositionRecord record = PopupRecord();
  record.SatelliteTable.push_back({7, 5, 6, 0});
  record.SatelliteCount = 1;
  ConversionOptions options = OnlyPopupRow(&ConversionOptions::IconInfo_PositionOfSatellites);
  options.VelocityUnit_kmh = false;
  const std::string expected =
      "<description><![CDATA[<TABLE><TR><TD width=200></TD>"
      "<TD><A HREF='" +
      kBase + "satview.php4?AppVer=" + std::string(kProgramVersion) +
      "&Ver=2&Sat=0,7,5,6,0,"
      "&X=11.5166666666667&Y=48.1173&time=12:34:05&velocity= 3.7&HDOP=0.9"
      "&Height=100&GeoideHeight=48'><IMG SRC='" +
      kBase +
      "satviewimage.php4?Sat=0,7,5,6,0,'"
      " width=100 height=100><BR>more details</A></TD></TR></TABLE>]]></description>";
  EXPECT_EQ(Flush(record, options).Description(), expected);

  options.IconInfo_PositionOfSatellites = false;
  EXPECT_EQ(Flush(record, options).Description(), DescriptionWithRow(""));
}

// A self-contained document draws the plot inside the link, which says
// that the site must run, and lists the satellites below it in the site's
// order: by system, then by number; a satellite without a place has dashes.
TEST(PopupDescription, DrawsTheSkyAndListsTheSatellitesInASelfContainedDocument) {
  PositionRecord record = PopupRecord();
  record.SatelliteTable = {{7, 5, 6, 0}, {70, 40, 200, 45}, {3, 0, 0, 0}};
  record.SatelliteCount = 3;
  record.UsedPrnSet.set(70);
  ConversionOptions options = OnlyPopupRow(&ConversionOptions::IconInfo_PositionOfSatellites);
  options.SelfContainedDocument = true;
  const std::string list = "0,7,5,6,0,1,70,40,200,45,0,3,0,0,0,";
  std::string svg;
  skyplot::AppendSkyPlotSvg(svg, skyplot::ReadSatelliteList(list), skyplot::SvgPlace::Popup);
  const std::string expected =
      "<description><![CDATA[<TABLE><TR><TD width=200></TD>"
      "<TD><A HREF='" +
      kBase + "satview.php4?AppVer=" + std::string(kProgramVersion) + "&Ver=2&Sat=" + list +
      "&X=11.5166666666667&Y=48.1173&time=12:34:05&velocity= 3.7&HDOP=0.9"
      "&Height=100&GeoideHeight=48' TITLE='The details open on the Lorvane web site, which "
      "must be running.'>" +
      svg +
      "<BR>more details</A><TABLE style='font-size:smaller'><TR><TH>PRN<TH>System"
      "<TH>Elevation<TH>Azimuth<TH>SNR<TH>Used"
      "<TR><TD>3<TD>GPS<TD>&#8211;<TD>&#8211;<TD>0<TD>no"
      "<TR><TD>7<TD>GPS<TD>5\u00b0<TD>6\u00b0<TD>0<TD>no"
      "<TR><TD>70<TD>GLONASS<TD>40\u00b0<TD>200\u00b0<TD>45<TD>yes"
      "</TABLE></TD></TR></TABLE>]]></description>";
  EXPECT_EQ(Flush(record, options).Description(), expected);
  EXPECT_EQ(support::XmlProblem(svg), "");
}

struct SatelliteListCase {
  std::vector<SatelliteEntry> table;
  std::vector<int> used;
  std::int32_t count;
  std::string list;
};

TEST(AppendSatelliteList, GivesFiveNumbersPerListedSatellite) {
  const std::vector<SatelliteListCase> cases = {
      {{{5, 45, 120, 38}, {12, 10, 300, 0}}, {5}, 2, "1,5,45,120,38,0,12,10,300,0,"},
      {{{5, 45, 120, 38}, {12, 10, 300, 0}}, {5, 12}, 1, "1,5,45,120,38,"},
      {{{5, 45, 120, 38}}, {5}, 0, ""},
      {{{5, 45, 120, 38}}, {5}, -3, ""},
      {{{0, 0, 0, 0}, {255, 1, 2, 3}}, {0, 255}, 2, "1,0,0,0,0,1,255,1,2,3,"},
      {{{256, 1, 2, 3}, {-1, -5, -1, -99}}, {0, 255}, 2, "0,256,1,2,3,0,-1,-5,-1,-99,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    PositionRecord record;
    record.SatelliteTable = c.table;
    for (const int prn : c.used) record.UsedPrnSet.set(static_cast<std::size_t>(prn));
    record.SatelliteCount = c.count;
    std::string list;
    AppendSatelliteList(list, record);
    EXPECT_EQ(list, c.list);
  }
}

TEST(AppendSatelliteList, StopsAtTheEndOfTheTable) {
  PositionRecord record;
  record.SatelliteTable.resize(3);
  record.SatelliteCount = 40;
  std::string list;
  AppendSatelliteList(list, record);
  EXPECT_EQ(list, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
}

struct HostileCase {
  std::string_view name;
  PositionRecord record;
  std::vector<std::string> pieces;
};

TEST(WritePositionPlacemark, WritesTextsFromTheLogInTheSafeFormForTheirPlace) {
  PositionRecord markup = PopupRecord();
  markup.Time = "a<&>\"'00";
  markup.Hdop = "]]>";
  markup.Altitude = "1 <x>";
  markup.GeoidSeparation = "a&b";
  markup.RecordSets = "RMC <b>";
  markup.SatelliteTable.push_back({7, 5, 6, 0});
  markup.SatelliteCount = 1;

  PositionRecord controls = PopupRecord();
  controls.Time = std::string("1\x01:34:00");
  controls.Hdop = std::string("0.9\x01\x1f");
  controls.SatelliteTable.push_back({7, 5, 6, 0});
  controls.SatelliteCount = 1;

  const std::vector<HostileCase> cases = {
      {"markup",
       markup,
       {"<name>a&lt;&amp;&gt;\"'00 UTC</name>",
        "<TD width=200>a&lt;&amp;&gt;&quot;&#39;00 UTC time<BR>",
        "height:  0.0 m (no geoid correction)<BR>", "HDOP: ]]&gt;<P>set by RMC &lt;b&gt;</TD>",
        "&time=a%3C%26%3E%22%2700&velocity=",
        "&HDOP=%5D%5D%3E&Height=1%20%3Cx%3E&GeoideHeight=a%26b'>", "</color><scale>1.0</scale>"}},
      {"control characters",
       controls,
       {"<name>1:34:00 UTC</name>", "<TD width=200>1:34:00 UTC time<BR>", "HDOP: 0.9<P>",
        "&time=1%01:34:00&velocity=", "&HDOP=0.9%01%1F&Height=100&", "</color><scale>1.0</scale>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Flushed flushed = Flush(c.record);
    for (const std::string& piece : c.pieces) {
      EXPECT_TRUE(Contains(flushed.positions, piece)) << piece << "\n in " << flushed.positions;
    }
    const std::string description = flushed.Description();
    EXPECT_EQ(description.find("]]>"),
              description.size() - std::string("]]></description>").size());
    EXPECT_EQ(support::XmlProblem("<Folder>" + flushed.positions + "</Folder>"), "");
  }
}

TEST(WritePositionPlacemark, WritesLongTextsWhole) {
  PositionRecord record = PopupRecord();
  record.Hdop = std::string(3000, '7');
  record.SatelliteTable.push_back({7, 5, 6, 0});
  record.SatelliteCount = 1;
  const Flushed flushed = Flush(record);
  EXPECT_TRUE(Contains(flushed.positions, "HDOP: " + record.Hdop + "<P>"));
  EXPECT_TRUE(Contains(flushed.positions, "&HDOP=" + record.Hdop + "&Height="));
  // Beyond the range of a double: no number, so full size and 1 in the sum.
  EXPECT_TRUE(Contains(flushed.positions, "</color><scale>1.0</scale>"));
  EXPECT_EQ(flushed.hdopSum, 1.0L);
  EXPECT_TRUE(flushed.positions.ends_with("</Placemark>"));
}

}  // namespace
}  // namespace lorvane::nmea
