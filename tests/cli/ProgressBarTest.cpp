#include "cli/ProgressBar.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvane::cli {
namespace {

struct LineCase {
  std::string_view name;
  std::string_view logPath;
  std::int32_t positions;
  std::int64_t percent;
  std::size_t columns;
  std::string_view line;
};

const LineCase kLineCases[] = {
    {"folder left out, bar filled by the share", "/data/logs/track.nmea", 1234, 50, 80,
     "track.nmea [##########----------]  50%  1234 positions"},
    {"start", "track.nmea", 0, 0, 80, "track.nmea [--------------------]   0%  0 positions"},
    {"one position", "track.nmea", 1, 4, 80, "track.nmea [--------------------]   4%  1 position"},
    {"end", "track.nmea", 200000, 100, 80,
     "track.nmea [####################] 100%  200000 positions"},
    {"out-of-range shares are drawn at the ends", "t.nmea", 7, 250, 80,
     "t.nmea [####################] 100%  7 positions"},
    {"negative share", "t.nmea", 7, -3, 80, "t.nmea [--------------------]   0%  7 positions"},
    {"a long name keeps its end", "/x/a-very-long-name-of-a-drive-recorded-in-2024-06-01.nmea", 5,
     10, 60, "...2024-06-01.nmea [##------------------]  10%  5 positions"},
    {"a narrow terminal loses the bar first", "drive-2024.nmea", 12, 30, 30,
     "...24.nmea  30%  12 positions"},
};

TEST(FormatProgressLine, ShowsNameBarShareAndPositions) {
  for (const auto& c : kLineCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatProgressLine(c.logPath, c.positions, c.percent, c.columns), c.line);
  }
}

TEST(FormatProgressLine, NeverFillsTheLastColumn) {
  // A line as wide as the terminal would wrap, and the redraw would then move
  // up too few lines.
  const std::string path = "/logs/" + std::string(200, 'n') + ".nmea";
  for (std::size_t columns : {0u, 1u, 10u, 20u, 40u, 57u, 80u, 132u, 300u}) {
    SCOPED_TRACE(columns);
    const std::string line = FormatProgressLine(path, 2147483647, 99, columns);
    EXPECT_LE(line.size(), columns > 0 ? columns - 1 : 0);
  }
}

}  // namespace
}  // namespace lorvane::cli
