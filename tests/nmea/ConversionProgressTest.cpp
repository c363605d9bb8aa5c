// A receiver may take the progress as a report and build the text only when
// it wants it; the reports and texts must be the same either way.
#include "nmea/ConversionProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmea/NmeaLogConversion.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"

namespace lorvane::nmea {
namespace {

TEST(ProgressReport, BuildsTheButtonTextWithTheTruncatedShare) {
  struct Case {
    std::int32_t positions;
    std::uint64_t bytesRead;
    std::uint64_t size;
    std::int64_t percent;
  };
  const Case cases[] = {{0, 2, 100, 2},
                        {7, 29, 100, 28},
                        {12, 100, 100, 100},
                        {2147483647, 1, 3, 33},
                        {3, 299999, 300000, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytesRead);
    const ProgressReport report(c.positions, c.bytesRead, c.size);
    EXPECT_EQ(report.Percent(), c.percent);
    EXPECT_EQ(report.Text(),
              "&Convert GPS log and open the KML file in Google Earth - scanning position " +
                  std::to_string(c.positions) + " ... (" + std::to_string(c.percent) + "%)");
    std::string appended = "x";
    report.AppendText(appended);
    EXPECT_EQ(appended, "x" + report.Text());
  }
}

TEST(ProgressCallback, GivesReportReceiversTheSameSequenceAsTextReceivers) {
  support::ScopedTempFolder folder;
  const std::string log = folder.WriteFile(
      "realistic.nmea", support::ReadFileBytes(support::TestDataPath("realistic.nmea")));
  std::vector<std::string> texts;
  ConvertNmeaLog(log, {}, [&](std::string_view text) { texts.emplace_back(text); });

  std::vector<std::string> built;
  std::uint64_t lastBytes = 0;
  bool bytesGrow = true;
  ConvertNmeaLog(log, {}, [&](const ProgressReport& report) {
    built.push_back(report.Text());
    bytesGrow = bytesGrow && report.BytesRead() > lastBytes && report.Size() == 658;
    lastBytes = report.BytesRead();
  });
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(built, texts);
  EXPECT_TRUE(bytesGrow);
  EXPECT_EQ(lastBytes, 658u);
}

// A receiver that shows reports now and then takes every so many and the
// last, so that the ones passed over cost the conversion no call.
TEST(ProgressCallback, PassesOnEveryNthReportAndTheLast) {
  struct StrideCase {
    std::uint32_t stride;
    std::vector<std::uint64_t> passed;  // the bytes read of the reports passed on
  };
  const StrideCase cases[] = {
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {3, {3, 6, 9, 10}},
      {5, {5, 10}},
      {64, {10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stride);
    std::vector<std::uint64_t> passed;
    ProgressCallback callback(
        [&](const ProgressReport& report) { passed.push_back(report.BytesRead()); });
    callback.PassEvery(c.stride);
    for (std::uint64_t bytes = 1; bytes <= 10; ++bytes) callback(ProgressReport(0, bytes, 10));
    EXPECT_EQ(passed, c.passed);
  }
}

TEST(ProgressCallback, EmptyUnlessGivenAReceiver) {
  EXPECT_FALSE(ProgressCallback());
  EXPECT_FALSE(ProgressCallback(nullptr));
  EXPECT_TRUE(ProgressCallback([](std::string_view) {}));
  EXPECT_TRUE(ProgressCallback([](const ProgressReport&) {}));
}

}  // namespace
}  // namespace lorvane::nmea
