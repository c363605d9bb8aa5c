// Reading the number texts that logs hold, whatever the user's locale.
//
// Two decimal grammars stand side by side. The lenient one (ParseDecimal)
// reads the speed of an RMC sentence, the minutes of a coordinate and the
// degrees that decide whether a position has a fix: an unreadable text there
// is 0. The strict one (ReadStrictNumber) reads what the pop-up shows and the
// statistics add, the altitude, the geoid separation and the HDOP, each of
// which has a fallback of its own for a text that is not a number. Both end
// in the same exact conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lorvane::lognumbers {

// Reads a decimal text with '.' as its point: spaces, sign, digits with an
// optional point (digits may be missing on one side of it, not on both), an
// optional exponent whose digits may be missing (then it counts as 0),
// spaces. Anything else, an empty text and a value too large for a double
// give 0.0; a value too small to represent gives 0.0 as well.
double ParseDecimal(std::string_view text) noexcept;

// Reads a whole text strictly as a number:
//   blank* [+-]? digit+ ('.' digit+)? ([Ee] [+-]? digit+)?
// (a blank is a space) and nothing else; ".5", "5.", "5e" and "5 " are not
// numbers, nor is a value beyond the range of a double. A value too small to
// represent reads as 0 (with the text's sign).
std::optional<double> ReadStrictNumber(std::string_view text) noexcept;

// Reads a signed 32-bit integer: leading spaces, then a decimal number with an
// optional sign, or a hexadecimal one after "$", "x", "X", "0x" or "0X" (at
// most 32 bits, taken as two's complement). Nothing may follow. Empty,
// ill-formed or out-of-range text gives nullopt.
std::optional<std::int32_t> ParseInteger(std::string_view text) noexcept;

namespace detail {

// Converts a number text that a grammar has already checked (an optional sign,
// digits with an optional point, an optional exponent with digits) to the
// nearest double. A value beyond the range of a double gives nullopt; one too
// small to represent gives a zero of the text's sign, as rounding would.
std::optional<double> ConvertCheckedDecimal(std::string_view text) noexcept;

}  // namespace detail

}  // namespace lorvane::lognumbers
