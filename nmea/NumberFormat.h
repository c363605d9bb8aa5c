// Number texts of the pop-ups and the statistics, and the strict reading of
// number texts that a receiver wrote.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lorvane::nmea {

// Appends `value` as printf's "%<width>.<precision>f" would, with two
// differences: `decimalSeparator` stands in place of '.', and an exact half
// is rounded away from zero (7.25 with one decimal gives 7.3). The exact
// binary value is rounded, so 0.45 (just above 0.45 as a double) gives 0.5.
// Infinities and NaN are written "inf", "-inf", "nan" and "-nan", padded to
// the width, and a negative value that rounds to zero keeps its '-' ("-0.0").
// The width counts the separator as one character. `precision` is taken
// between 0 and 9. Appends only: nothing is allocated but `out`'s growth.
void AppendFixed(std::string& out, long double value, int width, int precision,
                 std::string_view decimalSeparator);

// The same as a new text.
std::string FormatFixed(long double value, int width, int precision,
                        std::string_view decimalSeparator);

// Reads a whole text strictly as a number:
//   blank* [+-]? digit+ ('.' digit+)? ([Ee] [+-]? digit+)?
// (a blank is a space) and nothing else, whatever the locale; ".5", "5.",
// "5e" and "5 " are not numbers, nor is a value beyond the range of a double.
// A value too small to represent reads as 0 (with the text's sign).
std::optional<double> ReadStrictNumber(std::string_view text) noexcept;

}  // namespace lorvane::nmea
