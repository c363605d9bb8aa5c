// Cutting fields off the front of a sentence and reading the few numbers the
// conversion needs. None of these ever fails outward: what cannot be read
// gives 0 or an empty text, and the sentence handlers rely on that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorvane::nmea {

// Reads a decimal text with '.' as its point, whatever the user's locale:
// blanks, sign, digits with an optional point (digits may be missing on one
// side of it, not on both), an optional exponent whose digits may be missing,
// blanks. Anything else, an empty text and a value too large for a double
// give 0.0; a value too small to represent gives 0.0 as well.
double ParseDecimal(std::string_view text) noexcept;

// Reads a signed 32-bit integer: leading spaces, then a decimal number with an
// optional sign, or a hexadecimal one after "$", "x", "X", "0x" or "0X" (at
// most 32 bits, taken as two's complement). Nothing may follow. Empty,
// ill-formed or out-of-range text gives nullopt.
std::optional<std::int32_t> ParseInteger(std::string_view text) noexcept;

// Cuts the text before the first ',' off `rest` into `field`; with `remove`
// that text and its ',' leave `rest`. Without a ',' the field is empty and
// `rest` is left alone: a trailing piece is not a field.
void TakeField(std::string& rest, bool remove, std::string& field);

// The same cut over a view, for the handlers: the text before the first ','
// is returned and leaves `rest` with its ','. Without a ',' the field is empty
// and `rest` is left alone. Nothing is copied: the field views what `rest`
// viewed.
inline std::string_view CutField(std::string_view& rest) noexcept {
  // Fields are short: a plain loop beats a call to memchr here.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == ',') {
      const std::string_view field = rest.substr(0, i);
      rest.remove_prefix(i + 1);
      return field;
    }
  }
  return {};
}

// CutField read with ParseInteger: 0 for an empty or unreadable field, and
// when `rest` holds no ',' (then nothing is cut).
inline std::int32_t CutIntegerField(std::string_view& rest) noexcept {
  // Satellite fields are a few plain digits: read them while the comma is
  // sought. Anything else takes the full grammar.
  const char* const begin = rest.data();
  const char* const end = begin + rest.size();
  const char* next = begin;
  std::uint32_t value = 0;  // wraps past nine digits, and is then not used
  while (next != end && static_cast<unsigned char>(*next - '0') < 10) {
    value = value * 10 + static_cast<std::uint32_t>(*next - '0');
    ++next;
  }
  const auto digits = static_cast<std::size_t>(next - begin);
  if (next != end && *next == ',' && digits > 0 && digits <= 9) {
    rest.remove_prefix(digits + 1);
    return static_cast<std::int32_t>(value);
  }
  return ParseInteger(CutField(rest)).value_or(0);
}

// Like TakeField, and reads the field with ParseInteger. Gives 0 for an empty
// or unreadable field, and when `rest` holds no ',' (then nothing is removed).
std::int32_t TakeIntegerField(std::string& rest, bool remove);

// True only for a whole $GPRMC sentence with 11, 12 or 13 commas or a $GPGGA
// sentence with exactly 14, counted over the whole text (after the '*' too).
// The tag may be in any letter case; the checksum is not looked at.
bool HasExpectedFieldCount(std::string_view sentence) noexcept;

// Replaces an NMEA coordinate (ddmm.mmmm or dddmm.mmmm) by signed decimal
// degrees written by FormatNumber. An unreadable degrees or minutes part is
// left out; "S" and "W" (exactly) negate.
void NmeaCoordToDegrees(std::string_view hemisphere, std::string& coordinate);

// Writes a double with up to 15 significant digits and '.' as its point:
// positional from 0.0001 up to below 1E15, otherwise as d.dddE<exp>. Zero of
// either sign is "0"; infinities and NaN, which no reading here produces, are
// "INF", "-INF" and "NAN".
std::string FormatNumber(double value);

// Appends FormatNumber(value) to `out`.
void AppendFormattedNumber(std::string& out, double value);

namespace detail {

// Converts a number text that a grammar has already checked (an optional sign,
// digits with an optional point, an optional exponent with digits) to the
// nearest double. A value beyond the range of a double gives nullopt; one too
// small to represent gives a zero of the text's sign, as rounding would.
std::optional<double> ConvertCheckedDecimal(std::string_view text) noexcept;

}  // namespace detail

}  // namespace lorvane::nmea
