// Cutting fields off the front of a sentence and reading the few numbers the
// conversion needs. None of these ever fails outward: what cannot be read
// gives 0 or an empty text, and the sentence handlers rely on that.
#pragma once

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

namespace detail {

// Converts a number text that a grammar has already checked (an optional sign,
// digits with an optional point, an optional exponent with digits) to the
// nearest double. A value beyond the range of a double gives nullopt; one too
// small to represent gives a zero of the text's sign, as rounding would.
std::optional<double> ConvertCheckedDecimal(std::string_view text) noexcept;

}  // namespace detail

}  // namespace lorvane::nmea
