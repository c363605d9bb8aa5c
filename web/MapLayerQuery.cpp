#include "web/MapLayerQuery.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/AsciiText.h"
#include "web/NumberText.h"

namespace lorvane::web {
namespace {

constexpr std::string_view kDefaultColor = "bbffffff";

bool InRange(double value, double limit) noexcept { return value >= -limit && value <= limit; }

}  // namespace

std::optional<GeoBox> ReadBoundingBox(std::string_view text) {
  std::array<double, 4> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::size_t comma = text.find(',');
    const bool last = i + 1 == numbers.size();
    // The last number runs to the end; a comma after it is a fifth field.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    const auto value = ReadDecimal(text.substr(0, comma));
    if (!value) return std::nullopt;
    numbers[i] = *value;
    if (!last) text.remove_prefix(comma + 1);
  }
  const GeoBox box{numbers[0], numbers[1], numbers[2], numbers[3]};
  if (!InRange(box.West, 180) || !InRange(box.East, 180) || !InRange(box.South, 90) ||
      !InRange(box.North, 90)) {
    return std::nullopt;
  }
  if (!(box.South < box.North) || box.West == box.East) return std::nullopt;
  return box;
}

std::string ReadKmlColor(std::optional<std::string_view> text) {
  if (!text || text->size() != 8) return std::string(kDefaultColor);
  std::string color;
  for (const char c : *text) {
    if (platform::HexDigitValue(c) < 0) return std::string(kDefaultColor);
    color += platform::LowerAscii(c);
  }
  return color;
}

bool IsAllowedTileHost(std::string_view host, const std::vector<std::string>& allowed) noexcept {
  return std::any_of(allowed.begin(), allowed.end(), [host](const std::string& entry) {
    return platform::EqualIgnoringCase(entry, host);
  });
}

bool IsPlainHostName(std::string_view host) noexcept {
  const std::size_t colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-') {
    return false;
  }
  for (const char c : name) {
    if (!platform::IsAsciiLetterOrDigit(c) && c != '-' && c != '.') return false;
  }
  if (colon == std::string_view::npos) return true;
  const auto port = ReadWholeNumber(host.substr(colon + 1));
  return port && *port >= 1 && *port <= 65535;
}

}  // namespace lorvane::web
