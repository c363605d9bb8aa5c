#include "conversion/LogConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fakes/FakePlacementSystem.h"
#include "platform/FileSystem.h"
#include "support/TempFolder.h"

namespace lorvane::conversion {
namespace {

constexpr std::string_view kOnePosition =
    "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
    "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n";

struct NaviLogPathCase {
  std::string_view path;
  bool naviLog;
};

constexpr NaviLogPathCase kNaviLogPathCases[] = {
    {"/logs/drive.navi.log", true},   {"/logs/DRIVE.NAVI.LOG", true},
    {"/x.Navi.Log/track.nmea", true}, {"drive.navi.log.txt", true},
    {"/logs/drive.navi_log", false},  {"/logs/navi.log", false},
    {"/logs/drive.nmea", false},      {"", false},
};

TEST(IsNaviLogPath, LooksForTheMarkerAnywhereInAnyCase) {
  for (const auto& c : kNaviLogPathCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsNaviLogPath(c.path), c.naviLog);
  }
}

// The document is where the run put it: placement is asked once, before the
// document is written, and never again, so an answer that changes meanwhile
// cannot report a document that exists as missing.
TEST(ConvertLog, ReportsTheDocumentWhereTheRunPutItAskingPlacementOnce) {
  support::ScopedTempFolder logFolder;
  support::ScopedTempFolder tempFolder;
  const std::string logPath = logFolder.WriteFile("drive.nmea", kOnePosition);
  fakes::FakePlacementSystem placement;
  placement.TempFolderValue = tempFolder.Path();
  placement.ProbeSucceeds = false;

  const ConversionOutcome outcome = ConvertLog(logPath, {}, {}, placement);
  EXPECT_EQ(outcome.Status, ConversionStatus::Converted);
  EXPECT_EQ(outcome.Count, 1);
  EXPECT_EQ(outcome.DocumentPath, tempFolder.Path() + "drive.nmea.kml");
  EXPECT_TRUE(platform::RegularFileExists(outcome.DocumentPath));
  EXPECT_EQ(placement.ProbePaths.size(), 1u);
}

// A raw dump of a receiver that writes the GN talker alone: binary frames,
// NUL bytes among them, between its sentences.
std::string GnDumpWithBinaryFrames() {
  std::string dump = "# a raw serial dump\n";
  for (int second = 0; second < 3; ++second) {
    const std::string time = "12000" + std::to_string(second) + ".00";
    dump += "$GNRMC," + time + ",A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n";
    dump += std::string("\xBA\xCE\x10\0\x03\x00\0\0\0\0\0\0\xFF\x7F", 14);
    dump += "$GNGGA," + time + ",4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n";
    dump += std::string(64, '\0');
  }
  return dump;
}

// Read again with every talker, the log is still converted where placement
// said the first time, and the note names what was read.
TEST(ConvertLog, ReadsEveryTalkerOfALogWithoutGpPositionsWherePlacementSaidOnce) {
  support::ScopedTempFolder logFolder;
  support::ScopedTempFolder tempFolder;
  const std::string logPath = logFolder.WriteFile("dual.log", GnDumpWithBinaryFrames());
  fakes::FakePlacementSystem placement;
  placement.TempFolderValue = tempFolder.Path();
  placement.ProbeSucceeds = false;

  const ConversionOutcome outcome = ConvertLog(logPath, {}, {}, placement);
  EXPECT_EQ(outcome.Status, ConversionStatus::Converted);
  EXPECT_EQ(outcome.Count, 3);
  EXPECT_EQ(outcome.DocumentPath, tempFolder.Path() + "dual.log.kml");
  EXPECT_EQ(placement.ProbePaths.size(), 1u);
  EXPECT_EQ(outcome.Notes, (std::vector<std::string>{"This log holds $GNRMC and $GNGGA sentences "
                                                     "only: all satellite systems were read."}));
  EXPECT_EQ(tempFolder.Names(), std::vector<std::string>{"dual.log.kml"});
}

TEST(ConvertLog, TellsNoDataAndFailuresInTheUsersWords) {
  support::ScopedTempFolder folder;
  const ConversionOutcome missing = ConvertLog(folder.Path() + "gone.nmea", {});
  EXPECT_EQ(missing.Status, ConversionStatus::NoData);
  EXPECT_EQ(missing.Message, kNoNmeaDataMessage);
  EXPECT_EQ(missing.DocumentPath, "");

  const ConversionOutcome empty = ConvertLog(folder.WriteFile("route.navi.log", ""), {});
  EXPECT_EQ(empty.Status, ConversionStatus::NoData);
  EXPECT_EQ(empty.Message, kNoNaviLogDataMessage);

  const ConversionOutcome failed = ConvertLog(
      folder.WriteFile("bad.navi.log", "[entry_1]\ncontext=1\nposPlain_merc=east,north\n"), {});
  EXPECT_EQ(failed.Status, ConversionStatus::Failed);
  EXPECT_EQ(failed.Message, kParsingErrorMessage);
  EXPECT_NE(failed.Detail.find("posPlain_merc"), std::string::npos) << failed.Detail;
}

}  // namespace
}  // namespace lorvane::conversion
