/*
 * Runs the converter program on Navi Log files and checks its exit status, both output streams and
 * the files it leaves behind. Each test writes its logs into a fresh temporary folder; the first
 * test passes relative names together with that folder, the others pass full paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane {
namespace {

using support::ReadFileBytes;
using support::RunProgram;
using support::ScopedTempFolder;

const std::string kConverter = LORVANE_CONVERT_PROGRAM;

TEST(LorvaneConvertNaviLog, ReportsNavigationLogsWithoutEntries) {
  ScopedTempFolder folder;
  folder.WriteFile("X.navi.log", "");
  // The path decides the converter, in any letter case: this is no NMEA log.
  folder.WriteFile("TRIP.NAVI.LOG", "[header]\r\nversion=2\r\n");
  const auto result =
      RunProgram(kConverter, {"--defaults", "X.navi.log", "TRIP.NAVI.LOG"}, folder.Path());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  // Both failures appear in argument order, each followed by its indented reason, and nothing goes
  // to standard output.
  EXPECT_EQ(result.err,
            "X.navi.log: Error: No Navi Log data found in file.\n"
            "  The file is empty.\n"
            "TRIP.NAVI.LOG: Error: No Navi Log data found in file.\n"
            "  The log holds no entry: no section [entry_1] with a context.\n");
}

TEST(LorvaneConvertNaviLog, NamesTheDocumentAndTheEntriesRead) {
  ScopedTempFolder folder;
  const std::string log = folder.WriteFile(
      "drive.navi.log",
      "[entry_1]\ncontext=1\nposPlain_merc=935000,6190000\n[entry_2]\ncontext=0\n");
  const auto result = RunProgram(kConverter, {"--defaults", log});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  // The count after the tab is 2, so entry_2 is counted although its context is 0 and it carries
  // no position.
  EXPECT_EQ(result.out, log + ".kml\t2\n");
  EXPECT_NE(ReadFileBytes(log + ".kml").find("<name>NaviLogPoint 1</name>"), std::string::npos);
}

TEST(LorvaneConvertNaviLog, ReportsAnUnreadablePositionAndWritesNoDocument) {
  ScopedTempFolder folder;
  // The fraction in 935000.5 breaks the rule that a position is two whole numbers.
  const std::string log = folder.WriteFile(
      "drive.navi.log", "[entry_1]\ncontext=1\nposMatched_merc=935000.5,6190000\n");
  const auto result = RunProgram(kConverter, {"--defaults", log});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            log + ": Error: error when parsing data\n" +
                "  entry_1: posMatched_merc \"935000.5,6190000\" is not a position of two "
                "whole numbers.\n");
  // Only the log remains: the failed conversion leaves no document behind.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"drive.navi.log"});
}

}  // namespace
}  // namespace lorvane
