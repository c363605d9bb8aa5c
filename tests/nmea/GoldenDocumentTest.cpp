#include <gtest/gtest.h>

#include <string>

#include "nmea/NmeaLogConversion.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::nmea {
namespace {

struct GoldenCase {
  std::string_view log;
  std::int32_t positions;
};

// Whole documents of small hand-made logs, compared byte for byte with
// documents written out by hand, one element per line: an ordinary drive with waypoints and a
// no-fix second, and a hostile log of damaged, foreign and junk sentences.
TEST(GoldenDocument, MatchesTheHandWrittenDocument) {
  const GoldenCase cases[] = {{"realistic.nmea", 3}, {"hostile.nmea", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    support::ScopedTempFolder folder;
    const std::string logPath =
        folder.WriteFile(c.log, support::ReadFileBytes(support::TestDataPath(c.log)));
    EXPECT_EQ(ConvertNmeaLog(logPath, options::ConversionOptions{}).Count, c.positions);
    const std::string document = support::ReadFileBytes(logPath + ".kml");
    EXPECT_TRUE(support::SameDocument(
        document, support::ExpectedDocument(std::string(c.log) + ".kml.expected")));
    EXPECT_EQ(support::XmlProblem(document), "");
    EXPECT_EQ(document.find_first_of("\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace lorvane::nmea
