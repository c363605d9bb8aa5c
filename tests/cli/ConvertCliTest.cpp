#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using support::RunProgram;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;

TEST(LorvaneConvert, ReportsLogsWithoutDataAndLeavesNoDocumentForMissingOnes) {
  ScopedTempFolder folder;
  const std::string missing = folder.Path() + "missing.nmea";
  const std::string subfolder = folder.Path() + "folder.nmea";
  ASSERT_TRUE(std::filesystem::create_directory(subfolder));
  const std::string empty = folder.WriteFile("empty.nmea", "");

  const auto result = RunProgram(kConverter, {"--defaults", missing, subfolder, empty});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, missing + ": Error: No NMEA data found in file.\n" +
                            "  There is no such file.\n" + subfolder +
                            ": Error: No NMEA data found in file.\n" +
                            "  It is a folder, not a file.\n" + empty +
                            ": Error: No NMEA data found in file.\n" + "  The file is empty.\n");
  // None of them gets a document.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"empty.nmea", "folder.nmea"}));
}

TEST(LorvaneConvert, ReportsADocumentThatCannotBeWritten) {
  ScopedTempFolder folder;
  const std::string log = folder.WriteFile(
      "track.nmea", "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n");
  // A folder in the way of the document: the rename over it fails.
  ASSERT_TRUE(std::filesystem::create_directory(log + ".kml"));
  const auto result = RunProgram(kConverter, {"--defaults", log});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, log + ": Error: error when parsing data\n" +
                            "  The document could not be written: a folder stands in its place.\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"track.nmea", "track.nmea.kml"}));
}

// A log without a date converts with time stamps asked for; stderr says once
// that the document has none, and the run still succeeds.
TEST(LorvaneConvert, NotesALogWithoutADateForTimeStamps) {
  ScopedTempFolder folder;
  const std::string undated = folder.WriteFile(
      "undated.nmea",
      "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n"
      "$GPGGA,120001.00,4807.0400,N,01131.0100,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n");
  const std::string dated = folder.WriteFile(
      "dated.nmea", "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n");

  const auto timed =
      RunProgram(kConverter, {"--defaults", "--option", "TimeStamps=on", undated, dated});
  EXPECT_EQ(timed.exitCode, 0);
  EXPECT_EQ(timed.out, undated + ".kml\t2\n" + dated + ".kml\t1\n");
  EXPECT_EQ(
      timed.err,
      undated + ": note: No time stamps: the log holds no date (no RMC sentence gave one).\n");

  const auto plain = RunProgram(kConverter, {"--defaults", undated});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(plain.err, "");
}

// A receiver that writes no GP talker converts on the first try: every
// talker is read, stderr says so under the document's line, and the one
// reading that was dropped leaves no file behind. A log with a GP position
// sentence among others is read as always.
TEST(LorvaneConvert, ReadsEveryTalkerOfALogWithoutGpPositionsAndSaysSo) {
  ScopedTempFolder folder;
  const std::string gn =
      folder.WriteFile("gn.nmea",
                       "$GNGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n"
                       "$GNRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
                       "$GNRMC,120001.00,A,4807.0400,N,01131.0100,E,10.0,84.4,141226,,,A*54\r\n");
  const std::string in = folder.WriteFile(
      "in.nmea", "$INRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,,,,A*54\r\n");
  const std::string mixed = folder.WriteFile(
      "mixed.nmea",
      "$GNRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
      "$GPGGA,120001.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n");

  const auto result = RunProgram(kConverter, {"--defaults", gn, mixed});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, gn + ".kml\t2\n" + mixed + ".kml\t1\n");
  EXPECT_EQ(result.err, gn + ": note: This log holds $GNRMC and $GNGGA sentences only: all "
                             "satellite systems were read.\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"gn.nmea", "gn.nmea.kml", "in.nmea",
                                                      "mixed.nmea", "mixed.nmea.kml"}));

  // Both notes, each on its line: every talker was read, and no date came.
  const auto timed = RunProgram(kConverter, {"--defaults", "--option", "TimeStamps=on", in});
  EXPECT_EQ(timed.exitCode, 0);
  EXPECT_EQ(timed.out, in + ".kml\t1\n");
  EXPECT_EQ(timed.err,
            in +
                ": note: This log holds $INRMC sentences only: all satellite systems were read.\n" +
                in + ": note: No time stamps: the log holds no date (no RMC sentence gave one).\n");

  // Asked for, every talker is read without a word.
  const auto asked =
      RunProgram(kConverter, {"--defaults", "--option", "AllSatelliteSystems=on", gn});
  EXPECT_EQ(asked.out, gn + ".kml\t2\n");
  EXPECT_EQ(asked.err, "");
}

TEST(LorvaneConvert, RefusesAWrongCommandLineWithTheUsage) {
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"--defaults"},
      {"--bogus", "x.nmea"},
      {"--option", "NoSuchOption=on", "x.nmea"},
      {"--option", "IconInfo_Time=maybe", "x.nmea"},
      {"--option", "IconInfo_Time", "x.nmea"},
      {"x.nmea", "--option"},
  };
  for (const auto& arguments : wrong) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const auto result = RunProgram(kConverter, arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Usage: lorvane-convert"), std::string::npos);
  }
}

TEST(LorvaneConvert, HelpGivesEveryOptionItsDefaultAndMeaningOnALine) {
  const auto result = RunProgram(kConverter, {"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* name : {"--defaults", "--option"}) {
    EXPECT_NE(result.out.find(name), std::string::npos) << name;
  }
  const std::pair<std::string_view, std::string_view> options[] = {
      {"DisplayGPSNoFixPositionsInTraces", "on"},
      {"DisplayOpenStreetMapLayer", "off"},
      {"VelocityUnit_kmh", "on"},
      {"IconInfo_AvailableRecordSets", "on"},
      {"AllSatelliteSystems", "off"},
      {"TimeStamps", "off"},
      {"SubSecondPositions", "off"},
  };
  for (const auto& [name, fallback] : options) {
    SCOPED_TRACE(name);
    const std::size_t start = result.out.find("\n  " + std::string(name) + " ");
    ASSERT_NE(start, std::string::npos);
    std::istringstream line(result.out.substr(start + 1, result.out.find('\n', start + 1) - start));
    std::string shownName, shownDefault, meaning;
    line >> shownName >> shownDefault;
    std::getline(line, meaning);
    EXPECT_EQ(shownDefault, fallback);
    EXPECT_GT(meaning.size(), 10u) << "no meaning";
  }
}

TEST(LorvaneConvert, TakesLogsThatLookLikeOptionsAfterTheDoubleDash) {
  ScopedTempFolder folder;
  folder.WriteFile("-odd.nmea", "");
  const auto result = RunProgram(kConverter, {"--defaults", "--", "-odd.nmea"}, folder.Path());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "-odd.nmea: Error: No NMEA data found in file.\n  The file is empty.\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"-odd.nmea"}));
}

}  // namespace
}  // namespace lorvane
