#include "web/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/AsciiText.h"

namespace lorvane::web {
namespace {

// Only these characters may stand in a decimal; they keep from_chars away
// from its "inf", "nan" and hexadecimal forms.
constexpr bool MayStandInDecimal(char c) noexcept {
  return platform::IsAsciiDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text) noexcept {
  if (text.empty() || text.size() > 64) return std::nullopt;
  for (const char c : text) {
    if (!MayStandInDecimal(c)) return std::nullopt;
  }
  // from_chars takes no '+' of its own; one in front of a '-' stays refused.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  // A digit must come first (after the sign), as it must before an exponent:
  // ".5" and "-.5" are not written by anything that writes these queries.
  const std::size_t first = text.front() == '-' ? 1 : 0;
  if (first >= text.size() || !platform::IsAsciiDigit(text[first])) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

void AppendShortestDecimal(std::string& out, double value) {
  std::array<char, 32> digits{};
  out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

void AppendRoundedDecimal(std::string& out, double value, int decimals) {
  // Room for the integer digits of the largest double and the decimals.
  std::array<char, 340> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                    std::chars_format::fixed, decimals);
  std::string_view text(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  // A value that rounds to nothing is no negative number.
  if (text == "-0") text = "0";
  out += text;
}

bool IsCalendarDate(std::string_view text) noexcept {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < lengths[i]; ++j) {
      const char c = text[starts[i] + j];
      if (!platform::IsAsciiDigit(c)) return false;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  const int year = parts[0];
  const int month = parts[1];
  const int day = parts[2];
  if (month < 1 || month > 12 || day < 1) return false;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

}  // namespace lorvane::web
