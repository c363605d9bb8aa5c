#include "kml/NumberWriting.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "lognumbers/DecimalPowers.h"
#include "platform/AsciiText.h"

namespace lorvane::kml {
namespace {

using lognumbers::detail::kPowersOfTen;
using lognumbers::detail::PowerOfTen;
using lognumbers::detail::UInt128;
using platform::IsAsciiDigit;

// Up to 15 significant digits of a finite positive double, correctly rounded
// (an exact tie to even, as printf does), without trailing zeros, and the
// decimal exponent of the first digit.
struct SignificantDigits {
  char digits[17];
  std::size_t count = 0;
  int exponent = 0;
};

// Splits the scientific form "d.ddde[+-]x" of to_chars into its digits and
// exponent.
void ReadScientific(std::string_view text, SignificantDigits& out) noexcept {
  const std::size_t exponentMark = text.find('e');
  out.count = 0;
  for (std::size_t i = 0; i < exponentMark; ++i) {
    if (IsAsciiDigit(text[i])) out.digits[out.count++] = text[i];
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

static_assert(std::numeric_limits<long double>::radix == 2 &&
                  std::numeric_limits<long double>::digits <= 64,
              "AppendFixed expects a long double of at most 64 significand bits");

constexpr int kMaxPrecision = 9;

// Room for the integer digits of the largest long double (about 1.19E4932).
constexpr std::size_t kMaxIntegerDigits = 4940;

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
  const auto end =
      std::to_chars(std::begin(buffer), std::end(buffer), magnitude, std::chars_format::fixed, 0);
  return {{buffer, static_cast<std::size_t>(end.ptr - buffer)}, 0};
}

}  // namespace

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

void AppendFixed(std::string& out, long double value, int width, int precision,
                 std::string_view decimalSeparator) {
  precision = std::clamp(precision, 0, kMaxPrecision);
  const bool negative = std::signbit(value);

  if (!std::isfinite(value)) {
    const std::string_view text =
        std::isnan(value) ? (negative ? "-nan" : "nan") : (negative ? "-inf" : "inf");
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

void AppendInteger(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  out.append(digits, end);
}

}  // namespace lorvane::kml
