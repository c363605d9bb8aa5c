#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "navilog/NaviLogConversion.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::navilog {
namespace {

using support::ExpectedDocument;
using support::ReadFileBytes;
using support::ScopedTempFolder;
using support::TestDataPath;
using support::XmlProblem;

// A drive of four entries in the device's own form (CRLF, Windows-1252), the
// second one not drawn. The expected document is kept one text per line so
// that it can be read.
TEST(ConvertNaviLog, ConvertsASmallDriveToTheExpectedDocument) {
  ScopedTempFolder folder;
  const std::string logPath =
      folder.WriteFile("drive.navi.log", ReadFileBytes(TestDataPath("drive.navi.log")));
  EXPECT_EQ(ConvertNaviLog(logPath).Count, 4);

  const std::string expected = ExpectedDocument("drive.navi.log.kml.expected");
  const std::string document = ReadFileBytes(logPath + ".kml");
  EXPECT_TRUE(support::SameDocument(document, expected));
  EXPECT_EQ(XmlProblem(document), "");
  EXPECT_EQ(XmlProblem(expected), "");
}

}  // namespace
}  // namespace lorvane::navilog
