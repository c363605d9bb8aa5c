#include "nmea/FieldParsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace lorvane::nmea {

namespace {

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

constexpr int HexDigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr char ToUpperAscii(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Receivers pad with spaces only; tabs and other blanks are not skipped.
std::size_t SkipSpaces(std::string_view text, std::size_t pos) noexcept {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) noexcept {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

std::optional<std::int32_t> ParseHexDigits(std::string_view digits) noexcept {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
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
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

bool StartsWithUpperCased(std::string_view text, std::string_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (ToUpperAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

// The decimal order of a checked number text that is not zero: the k for which
// its magnitude is 0.d... x 10^k. Saturates far beyond the range of a double,
// where only its sign matters.
std::int64_t DecimalOrder(std::string_view text) noexcept {
  constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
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
  bool negativeExponent = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negativeExponent = text[pos] == '-';
    ++pos;
  }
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
  std::size_t pos = SkipSpaces(text, 0);
  const std::size_t numberStart = pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t integerStart = pos;
  pos = SkipDigits(text, pos);
  bool hasDigits = pos > integerStart;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fractionStart = ++pos;
    pos = SkipDigits(text, pos);
    hasDigits = hasDigits || pos > fractionStart;
  }
  if (!hasDigits) return 0.0;
  std::size_t numberEnd = pos;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t exponentStart = pos;
    pos = SkipDigits(text, pos);
    // An exponent without digits counts as 0, so it is left out of the number.
    if (pos > exponentStart) numberEnd = pos;
  }
  if (SkipSpaces(text, pos) != text.size()) return 0.0;
  return detail::ConvertCheckedDecimal(text.substr(numberStart, numberEnd - numberStart))
      .value_or(0.0);
}

std::optional<std::int32_t> ParseInteger(std::string_view text) noexcept {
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

void TakeField(std::string& rest, bool remove, std::string& field) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) {
    field.clear();
    return;
  }
  field.assign(rest, 0, comma);
  if (remove) rest.erase(0, comma + 1);
}

std::int32_t TakeIntegerField(std::string& rest, bool remove) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) return 0;
  const std::optional<std::int32_t> value =
      ParseInteger(std::string_view(rest).substr(0, comma));
  if (remove) rest.erase(0, comma + 1);
  return value.value_or(0);
}

bool HasExpectedFieldCount(std::string_view sentence) noexcept {
  // The count covers the checksum piece too; the checksum itself is never
  // checked, so a sentence without one passes as well.
  const auto commas = std::count(sentence.begin(), sentence.end(), ',');
  const std::string_view head = sentence.substr(0, sentence.find('*'));
  if (head.empty() || head.front() != '$') return false;
  const std::string_view tag = head.substr(1);
  if (StartsWithUpperCased(tag, "GPRMC")) return commas >= 11 && commas <= 13;
  if (StartsWithUpperCased(tag, "GPGGA")) return commas == 14;
  return false;
}

void NmeaCoordToDegrees(std::string_view hemisphere, std::string& coordinate) {
  // The minutes are the two digits before the point and what follows; all
  // before them is degrees. Without a point, or with too few digits before
  // it, the whole text is minutes.
  const std::size_t point = coordinate.find('.');
  const std::size_t degreesLength =
      (point == std::string::npos || point < 3) ? 0 : point - 2;
  const std::string_view text(coordinate);
  const std::string_view degreesText = text.substr(0, degreesLength);
  const std::string_view minutesText = text.substr(degreesLength);

  double value = ParseDecimal(minutesText) / 60.0;
  if (!degreesText.empty()) {
    if (const auto degrees = ParseInteger(degreesText)) value += *degrees;
  }
  if (hemisphere == "S" || hemisphere == "W") value = -value;
  coordinate = FormatNumber(value);
}

std::string FormatNumber(double value) {
  if (value == 0.0) return "0";
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  // "d.dddddddddddddde[+-]x...": the 15 rounded significant digits and the
  // exponent of the first one.
  char scientific[32];
  const auto written = std::to_chars(std::begin(scientific), std::end(scientific),
                                     std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view text(scientific,
                              static_cast<std::size_t>(written.ptr - scientific));
  const std::size_t exponentMark = text.find('e');

  char digits[15];
  std::size_t digitCount = 0;
  for (std::size_t i = 0; i < exponentMark; ++i) {
    if (IsDigit(text[i])) digits[digitCount++] = text[i];
  }
  while (digitCount > 1 && digits[digitCount - 1] == '0') --digitCount;

  std::string_view exponentText = text.substr(exponentMark + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  int firstDigitExponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(),
                  firstDigitExponent);
  // The order of magnitude = 0.d1d2... x 10^order.
  const int order = firstDigitExponent + 1;

  std::string out;
  if (value < 0) out += '-';
  const std::string_view digitText(digits, digitCount);
  if (order >= -3 && order <= 15) {
    if (order <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-order), '0');
      out += digitText;
    } else {
      const auto integerLength = static_cast<std::size_t>(order);
      if (digitCount <= integerLength) {
        out += digitText;
        out.append(integerLength - digitCount, '0');
      } else {
        out += digitText.substr(0, integerLength);
        out += '.';
        out += digitText.substr(integerLength);
      }
    }
  } else {
    out += digitText.front();
    if (digitCount > 1) {
      out += '.';
      out += digitText.substr(1);
    }
    out += 'E';
    char exponent[8];
    const auto end = std::to_chars(std::begin(exponent), std::end(exponent), order - 1);
    out.append(exponent, end.ptr);
  }
  return out;
}

}  // namespace lorvane::nmea
