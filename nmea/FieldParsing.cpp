#include "nmea/FieldParsing.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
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

// The number of ',' in `text`, eight bytes at a time: every RMC and GGA
// sentence is counted whole.
std::size_t CountCommas(std::string_view text) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::uint64_t commas = word ^ (',' * kOnes);
    // The high bit of each byte that was ',' (exact, without carries
    // between bytes).
    const std::uint64_t zero = ~(((commas & kLow7) + kLow7) | commas | kLow7);
    // One bit per ',' at the top of its byte: moved to the bottom, the bytes
    // add up in the highest one (without a processor's popcount, the library
    // call would cost more than the count).
    count += static_cast<std::size_t>(((zero >> 7) * kOnes) >> 56);
  }
  for (; i < text.size(); ++i) count += text[i] == ',' ? 1 : 0;
  return count;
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

// Up to 15 significant digits of a finite positive double, correctly rounded
// (an exact tie to even, as printf does), without trailing zeros, and the
// decimal exponent of the first digit.
struct SignificantDigits {
  char digits[17];
  std::size_t count = 0;
  int exponent = 0;
};

__extension__ typedef unsigned __int128 UInt128;

constexpr std::uint64_t kPowersOfTen[] = {
    1u,
    10u,
    100u,
    1000u,
    10000u,
    100000u,
    1000000u,
    10000000u,
    100000000u,
    1000000000u,
    10000000000u,
    100000000000u,
    1000000000000u,
    10000000000000u,
    100000000000000u,
    1000000000000000u,
    10000000000000000u,
    100000000000000000u,
    1000000000000000000u,
    10000000000000000000u,
};

// 10^k for k up to 22, the highest power of ten that a double holds exactly.
UInt128 PowerOfTen(int k) noexcept {
  return k < 20 ? UInt128{kPowersOfTen[k]} : UInt128{kPowersOfTen[19]} * kPowersOfTen[k - 19];
}

// Splits the scientific form "d.ddde[+-]x" of to_chars into its digits and
// exponent.
void ReadScientific(std::string_view text, SignificantDigits& out) noexcept {
  const std::size_t exponentMark = text.find('e');
  out.count = 0;
  for (std::size_t i = 0; i < exponentMark; ++i) {
    if (IsDigit(text[i])) out.digits[out.count++] = text[i];
  }
  std::string_view exponentText = text.substr(exponentMark + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), out.exponent);
}

// The digits of a double from 1E-8 up to 2^52 (every coordinate, speed and
// height): the value is mantissa x 2^q exactly, so mantissa x 10^k, which
// fits in 128 bits, shifted right by -q is the value scaled by 10^k, and the
// bits shifted out decide the rounding exactly. False for other values.
bool RoundToFifteenDigitsExactly(double magnitude, SignificantDigits& out) noexcept {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  if (biasedExponent == 0) return false;  // subnormal
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int q = biasedExponent - 1075;
  if (q >= 0 || q < -127) return false;
  // floor(log10(2^(q + 52))), the decimal exponent of the value or one less.
  int exponent = ((q + 52) * 78913) >> 18;
  const int shift = -q;
  const UInt128 half = UInt128{1} << (shift - 1);
  const UInt128 dropMask = (UInt128{1} << shift) - 1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int k = 14 - exponent;
    if (k < 0 || k > 22) return false;
    const UInt128 scaled = UInt128{mantissa} * PowerOfTen(k);
    auto digits = static_cast<std::uint64_t>(scaled >> shift);
    const UInt128 dropped = scaled & dropMask;
    // An exact tie goes to the even digit, as printf rounds.
    if (dropped > half || (dropped == half && (digits & 1) != 0)) ++digits;
    if (digits >= kPowersOfTen[15]) {
      ++exponent;  // the estimate was one low, or the rounding carried over
      continue;
    }
    if (digits < kPowersOfTen[14]) return false;
    out.exponent = exponent;
    out.count = static_cast<std::size_t>(
        std::to_chars(std::begin(out.digits), std::end(out.digits), digits).ptr - out.digits);
    return true;
  }
  return false;
}

void DropTrailingZeros(SignificantDigits& out) noexcept {
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
}

void RoundToFifteenDigits(double magnitude, SignificantDigits& out) noexcept {
  if (!RoundToFifteenDigitsExactly(magnitude, out)) {
    char text[40];
    const auto written = std::to_chars(std::begin(text), std::end(text), magnitude,
                                       std::chars_format::scientific, 14);
    ReadScientific(std::string_view(text, static_cast<std::size_t>(written.ptr - text)), out);
  }
  DropTrailingZeros(out);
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
    if (pos == text.size() && pos - digitsStart == 1 && IsDigit(text[digitsStart])) {
      return detail::ConvertCheckedDecimal(text).value_or(0.0);
    }
  }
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
  // Nearly every field is a few plain digits: read those at once. Nine
  // digits always fit, so the range checks below cannot be needed.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t value = 0;
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) value = value * 10 + (text[i++] - '0');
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
  // The tag is the text between the '$' and the first '*'; a tag of five
  // letters holds no '*', so the first six characters decide.
  if (sentence.size() < 6 || sentence.front() != '$') return false;
  const std::string_view tag = sentence.substr(1);
  const bool rmc = StartsWithUpperCased(tag, "GPRMC");
  if (!rmc && !StartsWithUpperCased(tag, "GPGGA")) return false;
  // The count covers the checksum piece too; the checksum itself is never
  // checked, so a sentence without one passes as well.
  const std::size_t commas = CountCommas(sentence);
  return rmc ? commas >= 11 && commas <= 13 : commas == 14;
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
  coordinate.clear();
  AppendFormattedNumber(coordinate, value);
}

void AppendFormattedNumber(std::string& out, double value) {
  if (value == 0.0) {
    out += '0';
    return;
  }
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return;
  }

  SignificantDigits significant;
  RoundToFifteenDigits(std::fabs(value), significant);
  const std::string_view digitText(significant.digits, significant.count);
  // The order of magnitude = 0.d1d2... x 10^order.
  const int order = significant.exponent + 1;

  char text[48];
  char* next = text;
  const auto put = [&next](std::string_view piece) {
    std::memcpy(next, piece.data(), piece.size());
    next += piece.size();
  };
  if (value < 0) *next++ = '-';
  if (order >= -3 && order <= 15) {
    if (order <= 0) {
      put("0.");
      next = std::fill_n(next, -order, '0');
      put(digitText);
    } else {
      const auto integerLength = static_cast<std::size_t>(order);
      if (significant.count <= integerLength) {
        put(digitText);
        next = std::fill_n(next, integerLength - significant.count, '0');
      } else {
        put(digitText.substr(0, integerLength));
        *next++ = '.';
        put(digitText.substr(integerLength));
      }
    }
  } else {
    *next++ = digitText.front();
    if (significant.count > 1) {
      *next++ = '.';
      put(digitText.substr(1));
    }
    *next++ = 'E';
    next = std::to_chars(next, std::end(text), order - 1).ptr;
  }
  out.append(text, next);
}

std::string FormatNumber(double value) {
  std::string out;
  AppendFormattedNumber(out, value);
  return out;
}

}  // namespace lorvane::nmea
