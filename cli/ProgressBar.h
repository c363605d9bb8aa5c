// The progress lines that lorvane-convert draws on a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lorvane::cli {

// One log's line: its file name, a bar of the share read, the percentage and
// the positions so far, e.g.
//   "track.nmea [##########----------]  50%  1234 positions"
// fitted into `columns` characters (less one, so that the terminal never
// wraps): a long name is shortened at its front, marked by "...", and on a
// very narrow terminal the bar goes first. A percentage outside 0 to 100 is
// drawn at the nearer end.
std::string FormatProgressLine(std::string_view logPath, std::int32_t positions,
                               std::int64_t percent, std::size_t columns);

}  // namespace lorvane::cli
