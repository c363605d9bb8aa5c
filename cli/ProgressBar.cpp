#include "cli/ProgressBar.h"

#include <algorithm>
#include <string>

#include "platform/FileSystem.h"

namespace lorvane::cli {
namespace {

constexpr std::size_t kBarWidth = 20;
constexpr std::string_view kEllipsis = "...";
constexpr std::size_t kShortestName = 8;

// `name` in at most `width` characters; a cut keeps its end, where the
// distinguishing part of a log's name usually is.
std::string Fitted(std::string_view name, std::size_t width) {
  if (name.size() <= width) return std::string(name);
  if (width <= kEllipsis.size()) return std::string(name.substr(name.size() - width));
  return std::string(kEllipsis) +
         std::string(name.substr(name.size() - (width - kEllipsis.size())));
}

}  // namespace

std::string FormatProgressLine(std::string_view logPath, std::int32_t positions,
                               std::int64_t percent, std::size_t columns) {
  percent = std::clamp<std::int64_t>(percent, 0, 100);
  std::string percentText = std::to_string(percent);
  percentText.insert(0, 3 - percentText.size(), ' ');
  const std::string tail = " " + percentText + "%  " + std::to_string(positions) +
                           (positions == 1 ? " position" : " positions");

  const auto filled = static_cast<std::size_t>(percent) * kBarWidth / 100;
  const std::string bar =
      " [" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "]";

  const std::size_t room = columns > 0 ? columns - 1 : 0;
  const std::string_view name = logPath.substr(platform::FileNameStart(logPath));
  const bool withBar = room >= kShortestName + bar.size() + tail.size();
  const std::size_t fixed = tail.size() + (withBar ? bar.size() : 0);
  const std::size_t nameWidth = room > fixed ? room - fixed : 0;
  std::string line = Fitted(name, std::max(nameWidth, std::min(name.size(), kShortestName)));
  if (withBar) line += bar;
  line += tail;
  if (line.size() > room) line.resize(room);
  return line;
}

}  // namespace lorvane::cli
