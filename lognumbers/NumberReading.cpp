#include "lognumbers/NumberReading.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include "lognumbers/DecimalPowers.h"
#include "platform/AsciiText.h"

namespace lorvane::lognumbers {
namespace {

using platform::IsAsciiDigit;

enum class DecimalGrammar { Lenient, Strict };

// Receivers pad with spaces only; tabs and other blanks are not skipped.
std::size_t SkipSpaces(std::string_view text, std::size_t pos) noexcept {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) noexcept {
  while (pos < text.size() && IsAsciiDigit(text[pos])) ++pos;
  return pos;
}

std::size_t SkipSign(std::string_view text, std::size_t pos) noexcept {
  return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? pos + 1 : pos;
}

// The number that `text` holds by `grammar`, without the blanks around it
// and (leniently) without an exponent that has no digits; nullopt when the
// text does not follow the grammar.
std::optional<std::string_view> NumberIn(std::string_view text, DecimalGrammar grammar) noexcept {
  const bool strict = grammar == DecimalGrammar::Strict;
  std::size_t pos = SkipSpaces(text, 0);
  const std::size_t numberStart = pos;
  pos = SkipSign(text, pos);
  const std::size_t integerStart = pos;
  pos = SkipDigits(text, pos);
  const bool integerDigits = pos > integerStart;
  bool fractionDigits = false;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fractionStart = ++pos;
    pos = SkipDigits(text, pos);
    fractionDigits = pos > fractionStart;
    if (strict && !fractionDigits) return std::nullopt;
  }
  if (strict ? !integerDigits : !(integerDigits || fractionDigits)) return std::nullopt;
  std::size_t numberEnd = pos;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    pos = SkipSign(text, pos + 1);
    const std::size_t exponentStart = pos;
    pos = SkipDigits(text, pos);
    if (pos > exponentStart) {
      numberEnd = pos;
    } else if (strict) {
      return std::nullopt;
    }
    // Leniently, an exponent without digits counts as 0 and is left out.
  }
  if (!strict) pos = SkipSpaces(text, pos);
  if (pos != text.size()) return std::nullopt;
  return text.substr(numberStart, numberEnd - numberStart);
}

std::optional<std::int32_t> ParseHexDigits(std::string_view digits) noexcept {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int digit = platform::HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Leading zeros are allowed, so the limit is on the value, not the length.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  // The bits are the two's-complement integer: $FFFFFFFF is -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimalDigits(std::string_view text) noexcept {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // |INT32_MIN|
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The decimal order of a checked number text that is not zero: the k for which
// its magnitude is 0.d... x 10^k. Saturates far beyond the range of a double,
// where only its sign matters.
std::int64_t DecimalOrder(std::string_view text) noexcept {
  constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
  std::size_t pos = SkipSign(text, 0);
  std::int64_t order = 0;
  bool afterPoint = false;
  bool seenNonZero = false;
  for (; pos < text.size() && text[pos] != 'e' && text[pos] != 'E'; ++pos) {
    const char c = text[pos];
    if (c == '.') {
      afterPoint = true;
    } else if (!seenNonZero && c == '0') {
      if (afterPoint) order = std::max(order - 1, -kSaturation);
    } else {
      seenNonZero = true;
      if (!afterPoint) order = std::min(order + 1, kSaturation);
    }
  }
  if (pos == text.size()) return order;
  ++pos;  // the 'e'
  const bool negativeExponent = pos < text.size() && text[pos] == '-';
  pos = SkipSign(text, pos);
  std::int64_t exponent = 0;
  for (; pos < text.size(); ++pos) {
    exponent = std::min(exponent * 10 + (text[pos] - '0'), kSaturation);
  }
  return order + (negativeExponent ? -exponent : exponent);
}

}  // namespace

namespace detail {

std::optional<double> ConvertCheckedDecimal(std::string_view text) noexcept {
  // std::from_chars takes a '-' but refuses a '+'.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Receivers write a few digits without an exponent. With at most 15 of
  // them, the digits as an integer and the power of ten are both exact
  // doubles and one division rounds correctly: the double that from_chars
  // would find, for a fraction of its work.
  {
    const bool negative = !text.empty() && text.front() == '-';
    const char* const begin = text.data() + (negative ? 1 : 0);
    const char* const end = text.data() + text.size();
    const char* next = begin;
    const char* point = nullptr;
    // Wraps past 19 digits; the value is then not used.
    std::uint64_t digits = 0;
    for (; next != end; ++next) {
      const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*next) - '0');
      if (digit < 10) {
        digits = digits * 10 + digit;
      } else if (*next == '.' && point == nullptr) {
        point = next;
      } else {
        break;
      }
    }
    const auto digitCount = (next - begin) - (point != nullptr ? 1 : 0);
    if (next == end && digitCount > 0 && digitCount <= 15) {
      const auto fractionDigits = point != nullptr ? end - point - 1 : 0;
      const double value =
          static_cast<double>(digits) / static_cast<double>(kPowersOfTen[fractionDigits]);
      return negative ? -value : value;
    }
  }
  const char* const end = text.data() + text.size();
  double value = 0.0;
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc() && ptr == end) return value;
  if (error != std::errc::result_out_of_range || ptr != end) return std::nullopt;
  // from_chars reports overflow and underflow alike and leaves the value
  // alone; only overflow makes the text "not a number".
  if (DecimalOrder(text) > 0) return std::nullopt;
  return text.front() == '-' ? -0.0 : 0.0;
}

}  // namespace detail

double ParseDecimal(std::string_view text) noexcept {
  // The common case, digits with a point and perhaps a '-', needs none of the
  // grammar's blanks and exponents.
  if (!text.empty() && text.size() <= 17) {
    std::size_t pos = text.front() == '-' ? 1 : 0;
    const std::size_t digitsStart = pos;
    pos = SkipDigits(text, pos);
    if (pos < text.size() && text[pos] == '.') pos = SkipDigits(text, pos + 1);
    if (pos == text.size() && pos - digitsStart >= 2) {
      return detail::ConvertCheckedDecimal(text).value_or(0.0);
    }
    if (pos == text.size() && pos - digitsStart == 1 && IsAsciiDigit(text[digitsStart])) {
      return detail::ConvertCheckedDecimal(text).value_or(0.0);
    }
  }
  const std::optional<std::string_view> number = NumberIn(text, DecimalGrammar::Lenient);
  if (!number) return 0.0;
  return detail::ConvertCheckedDecimal(*number).value_or(0.0);
}

std::optional<double> ReadStrictNumber(std::string_view text) noexcept {
  const std::optional<std::string_view> number = NumberIn(text, DecimalGrammar::Strict);
  if (!number) return std::nullopt;
  return detail::ConvertCheckedDecimal(*number);
}

std::optional<std::int32_t> ParseInteger(std::string_view text) noexcept {
  // Nearly every field is a few plain digits: read those at once. Nine
  // digits always fit, so the range checks below cannot be needed.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t value = 0;
    std::size_t i = 0;
    while (i < text.size() && IsAsciiDigit(text[i])) value = value * 10 + (text[i++] - '0');
    if (i == text.size()) return value;
  }
  text.remove_prefix(SkipSpaces(text, 0));
  if (text.empty()) return std::nullopt;
  if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
    return ParseHexDigits(text.substr(1));
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHexDigits(text.substr(2));
  }
  return ParseDecimalDigits(text);
}

}  // namespace lorvane::lognumbers
