#include "nmea/EpochTime.h"

#include <cstring>

namespace lorvane::nmea {
namespace {

// The text without the zeros that end its fraction, and without the point
// when nothing is left after it.
std::string_view WithoutTrailingZeros(std::string_view time) noexcept {
  const std::size_t point = time.find('.');
  if (point == std::string_view::npos) return time;
  while (time.size() > point + 1 && time.back() == '0') time.remove_suffix(1);
  if (time.size() == point + 1) time.remove_suffix(1);
  return time;
}

}  // namespace

void WriteEpochTime(std::string_view rest, std::string& time, bool keepFraction) {
  const std::size_t comma = rest.find(',');
  const std::size_t point = rest.find('.');
  const bool hasPoint = point != std::string_view::npos && point < comma;
  std::size_t end = comma == std::string_view::npos ? 0 : comma;
  if (hasPoint) end = point;
  // The room of `time` is kept from sentence to sentence.
  time.resize(end);
  if (end > 0) std::memcpy(time.data(), rest.data(), end);
  time.insert(time.size() < 4 ? 0 : time.size() - 4, 1, ':');
  time.insert(time.size() < 2 ? 0 : time.size() - 2, 1, ':');
  if (!keepFraction || !hasPoint) return;
  const std::string_view fraction =
      rest.substr(point + 1, comma == std::string_view::npos ? comma : comma - point - 1);
  if (fraction.find_first_not_of('0') == std::string_view::npos) return;
  time += '.';
  time += fraction;
}

bool SameEpochTime(std::string_view first, std::string_view second) noexcept {
  return first == second || WithoutTrailingZeros(first) == WithoutTrailingZeros(second);
}

}  // namespace lorvane::nmea
