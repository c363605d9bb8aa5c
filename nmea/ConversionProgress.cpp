#include "nmea/ConversionProgress.h"

#include <array>
#include <charconv>

namespace lorvane::nmea {
namespace {

constexpr std::string_view kProgressPrefix =
    "&Convert GPS log and open the KML file in Google Earth - scanning position ";

void AppendDecimal(std::string& out, std::int64_t value) {
  std::array<char, 24> digits;
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), result.ptr);
}

}  // namespace

std::int64_t ProgressReport::Percent() const noexcept {
  return static_cast<std::int64_t>((static_cast<double>(bytesRead_) / static_cast<double>(size_)) *
                                   100.0);
}

void ProgressReport::AppendText(std::string& out) const {
  out += kProgressPrefix;
  AppendDecimal(out, positionCount_);
  out += " ... (";
  AppendDecimal(out, Percent());
  out += "%)";
}

std::string ProgressReport::Text() const {
  std::string text;
  AppendText(text);
  return text;
}

}  // namespace lorvane::nmea
