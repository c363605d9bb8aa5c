// Logs as phones, boats and other real receivers write them: the lines
// around the sentences, positions from GLL sentences alone, logs without a
// fix, and what a run that fails leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "conversion/LogConversion.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::conversion {
namespace {

using support::Between;
using support::ReadFileBytes;

// The sentences of one second of a receiver with a fix: RMC with 10 knots,
// GGA with five satellites and a height of 100 m above a geoid 48 m below.
std::string Rmc(int second) {
  return "$GPRMC,1200" + std::to_string(10 + second) +
         ".00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54";
}
std::string Gga(int second) {
  return "$GPGGA,1200" + std::to_string(10 + second) +
         ".00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61";
}

// Three seconds of fixes, each sentence wrapped in what comes before and
// after it on its line.
std::string ThreeSeconds(std::string_view before, std::string_view after,
                         std::string_view betweenLines = "") {
  std::string log;
  for (int second = 0; second < 3; ++second) {
    for (const std::string& sentence : {Rmc(second), Gga(second)}) {
      log += std::string(before) + sentence + std::string(after) + "\r\n";
      log += betweenLines;
    }
  }
  return log;
}

struct LineFormCase {
  std::string_view name;
  std::string log;
};

const std::vector<LineFormCase> kLineFormCases = {
    {"one sentence per line", ThreeSeconds("", "")},
    {"a phone's export: a prefix and a suffix of milliseconds",
     ThreeSeconds("NMEA,", ",1700000000000")},
    {"AIS lines after every RMC and GGA",
     ThreeSeconds("", "", "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n")},
    {"own-ship AIS lines and a phone's export at once",
     ThreeSeconds("NMEA,", ",1700000000000", "!AIVDO,1,1,,,B>qc:003wk?8mP=18D3Q3wgTiT;T,0*2C\r\n")},
    {"lines ended by CR alone, with junk after the checksum",
     [] {
       std::string log = ThreeSeconds("", " trailing junk, with commas,,,");
       for (char& c : log) {
         if (c == '\n') c = '\r';
       }
       return log;
     }()},
};

// Every fix of the log becomes a position that holds its RMC and its GGA
// data, whatever stands around the sentences on their lines.
TEST(ReceiverLogForms, EveryFixKeepsItsRmcAndGgaDataWhateverSurroundsItsSentences) {
  for (const auto& c : kLineFormCases) {
    SCOPED_TRACE(c.name);
    support::ScopedTempFolder folder;
    const std::string logPath = folder.WriteFile("drive.nmea", c.log);
    const ConversionOutcome outcome = ConvertLog(logPath, {});
    ASSERT_EQ(outcome.Status, ConversionStatus::Converted) << outcome.Reason;
    EXPECT_EQ(outcome.Count, 3);
    EXPECT_TRUE(outcome.Notes.empty());
    const std::string document = ReadFileBytes(outcome.DocumentPath);
    EXPECT_EQ(support::XmlProblem(document), "");
    EXPECT_EQ(Between(document, "set by ", "</TD>"), (std::vector<std::string>(3, "RMC GGA ")));
    EXPECT_EQ(Between(document, "height: ", "<BR>"), (std::vector<std::string>(3, "148.0 m")));
    EXPECT_EQ(Between(document, "speed: ", "<BR>"), (std::vector<std::string>(3, "18.5 km/h")));
  }
}

// GLL sentences: latitude, longitude, time, status, and from NMEA 2.3 a mode.
std::string Gll(std::string_view talker, int second, std::string_view status) {
  return "$" + std::string(talker) + "GLL,4807.0380,N,01131.0000,E,1200" +
         std::to_string(10 + second) + ".00," + std::string(status) + ",A*2C\r\n";
}

struct GllCase {
  std::string_view name;
  std::string log;
  std::int32_t count;
  std::vector<std::string> notes;
  // The speed row of each position's pop-up.
  std::vector<std::string> speeds;
};

const std::string kNoFix3 = "None of the 3 positions of this log has a fix: the map is empty.";

const std::vector<GllCase> kGllCases = {
    {"GLL alone",
     Gll("GP", 0, "A") + Gll("GP", 1, "A") + Gll("GP", 2, "A"),
     3,
     {std::string(kGllReadNote)},
     {" 0.0 km/h", " 0.0 km/h", " 0.0 km/h"}},
    {"with a VTG sentence after each GLL",
     Gll("GP", 0, "A") + "$GPVTG,84.4,T,,M,10.0,N,18.5,K,A*0B\r\n" + Gll("GP", 1, "A") +
         "$GPVTG,84.4,T,,M,2.0,N,3.7,K,A*0B\r\n" + Gll("GP", 2, "A"),
     3,
     {std::string(kGllReadNote)},
     {"18.5 km/h", " 3.7 km/h", " 0.0 km/h"}},
    {"a VTG sentence of NMEA 2.0 with km/h alone",
     Gll("GP", 0, "A") + "$GPVTG,84.4,T,,M,,N,18.52,K*0B\r\n" + Gll("GP", 1, "A"),
     2,
     {std::string(kGllReadNote)},
     {"18.5 km/h", " 0.0 km/h"}},
    {"GLL of the GN talker alone is read with every talker",
     Gll("GN", 0, "A") + Gll("GN", 1, "A"),
     2,
     {std::string(kGllReadNote), AllSystemsReadNote("$GNGLL")},
     {" 0.0 km/h", " 0.0 km/h"}},
    {"GLL without a fix (status V)",
     Gll("GP", 0, "V") + Gll("GP", 1, "V") + Gll("GP", 2, "V"),
     3,
     {std::string(kGllReadNote), kNoFix3},
     {}},
    {"a log with RMC sentences is read from them alone",
     Rmc(0) + "\r\n" + Gll("GP", 0, "A") + Gll("GP", 5, "A") + Rmc(1) + "\r\n",
     2,
     {},
     {"18.5 km/h", "18.5 km/h"}},
};

TEST(ReceiverLogForms, ALogWithoutRmcAndGgaIsReadFromItsGllSentences) {
  for (const auto& c : kGllCases) {
    SCOPED_TRACE(c.name);
    support::ScopedTempFolder folder;
    const ConversionOutcome outcome = ConvertLog(folder.WriteFile("harbour.nmea", c.log), {});
    ASSERT_EQ(outcome.Status, ConversionStatus::Converted) << outcome.Reason;
    EXPECT_EQ(outcome.Count, c.count);
    EXPECT_EQ(outcome.Notes, c.notes);
    const std::string document = ReadFileBytes(outcome.DocumentPath);
    EXPECT_EQ(support::XmlProblem(document), "");
    EXPECT_EQ(Between(document, "speed: ", "<BR>"), c.speeds);
    // Each drawn position stands where its sentences put it.
    for (const std::string& point : Between(document, "<Point>", "</Point>")) {
      EXPECT_NE(point.find("<coordinates>11.5166666666667,48.1173,"), std::string::npos) << point;
    }
  }
}

TEST(ReceiverLogForms, ALogWithoutAnyFixSaysSoAndStillConverts) {
  std::string log;
  for (int second = 0; second < 4; ++second) {
    const std::string time = "1200" + std::to_string(10 + second) + ".00";
    log += "$GPRMC," + time + ",V,,,,,,,141226,,,N*7C\r\n";
    log += "$GPGGA," + time + ",,,,,0,00,99.99,,,,,,*48\r\n";
    log += "$GPGSV,1,1,02,05,45,120,,12,10,300,*7F\r\n";
  }
  support::ScopedTempFolder folder;
  const ConversionOutcome outcome = ConvertLog(folder.WriteFile("indoors.nmea", log), {});
  EXPECT_EQ(outcome.Status, ConversionStatus::Converted);
  EXPECT_EQ(outcome.Count, 4);
  EXPECT_EQ(outcome.Notes,
            (std::vector<std::string>{
                "None of the 4 positions of this log has a fix: the map is empty."}));

  // One fix among them is enough for a map.
  const ConversionOutcome oneFix =
      ConvertLog(folder.WriteFile("outdoors.nmea", log + Rmc(9) + "\r\n"), {});
  EXPECT_EQ(oneFix.Count, 5);
  EXPECT_TRUE(oneFix.Notes.empty());
}

struct FailingLogCase {
  std::string_view name;
  std::string_view logName;
  std::string log;
  std::string_view message;
};

const std::vector<FailingLogCase> kFailingLogCases = {
    {"not NMEA at all", "notes.nmea", "Dear diary,\r\ntoday I drove.\r\n", kNoNmeaDataMessage},
    {"an empty log", "empty.nmea", "", kNoNmeaDataMessage},
    {"waypoints without positions", "route.nmea",
     "$GPWPL,4807.038,N,01131.000,E,WPT1*6C\r\n$GPWPL,4807.038,N,01131.000,E,WPT2*6C\r\n",
     kNoNmeaDataMessage},
    {"only other kinds of sentence", "depth.nmea", "$SDDPT,12.3,0.5*5A\r\n$SDDPT,12.4,0.5*5A\r\n",
     kNoNmeaDataMessage},
    {"a navigation log without entries", "route.navi.log", "[settings]\nzoom=3\n",
     kNoNaviLogDataMessage},
};

// A run that fails leaves no document: an earlier one of that name stays as
// it was, and without one the folder holds the log alone.
TEST(ReceiverLogForms, AFailedRunLeavesNoDocumentAndKeepsTheEarlierOne) {
  for (const auto& c : kFailingLogCases) {
    SCOPED_TRACE(c.name);
    for (const bool earlier : {false, true}) {
      support::ScopedTempFolder folder;
      const std::string logPath = folder.WriteFile(std::string(c.logName), c.log);
      const std::string documentName = std::string(c.logName) + ".kml";
      if (earlier) folder.WriteFile(documentName, "an earlier document");
      const ConversionOutcome outcome = ConvertLog(logPath, {});
      EXPECT_EQ(outcome.Status, ConversionStatus::NoData);
      EXPECT_EQ(outcome.Message, c.message);
      EXPECT_EQ(outcome.DocumentPath, "");
      if (earlier) {
        EXPECT_EQ(ReadFileBytes(folder.Path() + documentName), "an earlier document");
        EXPECT_EQ(folder.Names().size(), 2u);
      } else {
        EXPECT_EQ(folder.Names(), std::vector<std::string>{std::string(c.logName)});
      }
    }
  }
}

}  // namespace
}  // namespace lorvane::conversion
