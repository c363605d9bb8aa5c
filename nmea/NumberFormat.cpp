#include "nmea/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>

#include "nmea/FieldParsing.h"

namespace lorvane::nmea {

namespace {

__extension__ typedef unsigned __int128 UInt128;

// The exact rounding below holds the whole significand in 64 bits; a wider
// long double (IEEE quad) needs another method.
static_assert(std::numeric_limits<long double>::radix == 2 &&
                  std::numeric_limits<long double>::digits <= 64,
              "AppendFixed expects a long double of at most 64 significand bits");

constexpr int kMaxPrecision = 9;
constexpr std::uint32_t kPowersOfTen[kMaxPrecision + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Room for the integer digits of the largest long double (about 1.19E4932).
constexpr std::size_t kMaxIntegerDigits = 4940;

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The width counts characters, and a separator from the regional settings may
// be one character of several UTF-8 bytes.
std::size_t CharacterCount(std::string_view text) noexcept {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void AppendPadding(std::string& out, int width, std::size_t length) {
  if (width > 0 && static_cast<std::size_t>(width) > length) {
    out.append(static_cast<std::size_t>(width) - length, ' ');
  }
}

// The magnitude rounded to `precision` decimals, as integer digits and the
// scaled fraction (below 10^precision).
struct RoundedMagnitude {
  std::string_view integerDigits;
  std::uint32_t fraction = 0;
};

// The significand of a finite magnitude as a 64-bit integer and its binary
// exponent: magnitude = mantissa / 2^64 * 2^binaryExponent exactly, as frexp
// and ldexp give them. Where long double is the x87 extended format, whose
// 64-bit significand and exponent lie in its bytes, they are read from there:
// the library's long double functions cost more than the whole rounding.
void Decompose(long double magnitude, std::uint64_t& mantissa, int& binaryExponent) {
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &magnitude, sizeof bytes);
  std::uint64_t significand = 0;
  std::memcpy(&significand, bytes, sizeof significand);
  const int biasedExponent = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  // Normal numbers carry their leading bit; zero and the subnormals do not.
  if (biasedExponent != 0 && (significand >> 63) != 0) {
    mantissa = significand;
    binaryExponent = biasedExponent - 16382;
    return;
  }
#endif
  const long double fraction = std::frexp(magnitude, &binaryExponent);
  mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
}

RoundedMagnitude RoundMagnitude(long double magnitude, int precision,
                                char (&buffer)[kMaxIntegerDigits]) {
  int binaryExponent = 0;
  std::uint64_t mantissa = 0;
  // magnitude = mantissa / 2^shift exactly, with all significand bits kept.
  Decompose(magnitude, mantissa, binaryExponent);
  const int shift = 64 - binaryExponent;

  if (shift > 0) {
    const UInt128 scaled = static_cast<UInt128>(mantissa) * kPowersOfTen[precision];
    UInt128 rounded = 0;
    // scaled < 2^94, so from this shift on it is below half a unit.
    if (shift < 96) {
      rounded = scaled >> shift;
      const UInt128 dropped = scaled & ((static_cast<UInt128>(1) << shift) - 1);
      const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
      // A tie goes away from zero; sign is applied by the caller.
      if (dropped >= half) ++rounded;
    }
    const auto integerPart = static_cast<std::uint64_t>(rounded / kPowersOfTen[precision]);
    const auto fraction = static_cast<std::uint32_t>(rounded % kPowersOfTen[precision]);
    const auto end = std::to_chars(std::begin(buffer), std::end(buffer), integerPart);
    return {{buffer, static_cast<std::size_t>(end.ptr - buffer)}, fraction};
  }
  // From 2^63 on every long double is an integer, so there is nothing to
  // round and the exact digits are all that is needed.
  const auto end = std::to_chars(std::begin(buffer), std::end(buffer), magnitude,
                                 std::chars_format::fixed, 0);
  return {{buffer, static_cast<std::size_t>(end.ptr - buffer)}, 0};
}

}  // namespace

void AppendFixed(std::string& out, long double value, int width, int precision,
                 std::string_view decimalSeparator) {
  precision = std::clamp(precision, 0, kMaxPrecision);
  const bool negative = std::signbit(value);

  if (!std::isfinite(value)) {
    const std::string_view text = std::isnan(value) ? (negative ? "-nan" : "nan")
                                                    : (negative ? "-inf" : "inf");
    AppendPadding(out, width, text.size());
    out += text;
    return;
  }

  char buffer[kMaxIntegerDigits];
  const RoundedMagnitude rounded = RoundMagnitude(std::fabs(value), precision, buffer);

  // As printf does, a negative value that rounds to zero keeps its '-'.
  std::size_t length = (negative ? 1 : 0) + rounded.integerDigits.size();
  if (precision > 0) {
    length += CharacterCount(decimalSeparator) + static_cast<std::size_t>(precision);
  }
  AppendPadding(out, width, length);
  if (negative) out += '-';
  out += rounded.integerDigits;
  if (precision > 0) {
    out += decimalSeparator;
    char fractionDigits[kMaxPrecision];
    std::uint32_t fraction = rounded.fraction;
    for (int i = precision - 1; i >= 0; --i) {
      fractionDigits[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    out.append(fractionDigits, static_cast<std::size_t>(precision));
  }
}

std::string FormatFixed(long double value, int width, int precision,
                        std::string_view decimalSeparator) {
  std::string out;
  AppendFixed(out, value, width, precision, decimalSeparator);
  return out;
}

std::optional<double> ReadStrictNumber(std::string_view text) noexcept {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::size_t numberStart = pos;

  // Digits that must be present, one or more.
  const auto takeDigits = [&text, &pos]() noexcept {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos > start;
  };
  const auto takeSign = [&text, &pos]() noexcept {
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  };

  takeSign();
  if (!takeDigits()) return std::nullopt;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (!takeDigits()) return std::nullopt;
  }
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    takeSign();
    if (!takeDigits()) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  return detail::ConvertCheckedDecimal(text.substr(numberStart));
}

}  // namespace lorvane::nmea
