#include "app/ProgressThrottle.h"

#include <gtest/gtest.h>

#include <chrono>

namespace lorvane::app {
namespace {

using std::chrono::hours;
using std::chrono::nanoseconds;

// Reports come once per sentence; the clock must not be read for each one,
// yet a due repaint may wait only for the next batch of reports.
TEST(ProgressThrottle, ReadsTheClockOncePerBatchOfReports) {
  struct Case {
    const char* name;
    ProgressThrottle::Clock::duration interval;
    int reports;
    int due;
  };
  constexpr int kBatch = static_cast<int>(ProgressThrottle::kReportsPerClockRead);
  const Case cases[] = {
      {"zero: every report", nanoseconds(0), 1000, 1000},
      {"a nanosecond: once per batch", nanoseconds(1), 4 * kBatch + kBatch / 2, 4},
      {"an hour: never", hours(1), 10 * kBatch, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressThrottle throttle(c.interval);
    int due = 0;
    for (int i = 0; i < c.reports; ++i) due += throttle.Due() ? 1 : 0;
    EXPECT_EQ(due, c.due);
  }
}

}  // namespace
}  // namespace lorvane::app
