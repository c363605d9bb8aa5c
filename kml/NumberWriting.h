// Writing numbers into documents, whatever the user's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lorvane::kml {

// Writes a double with up to 15 significant digits and '.' as its point:
// positional from 0.0001 up to below 1E15, otherwise as d.dddE<exp>. Zero of
// either sign is "0"; infinities and NaN, which no reading here produces, are
// "INF", "-INF" and "NAN". Coordinates are written this way.
std::string FormatNumber(double value);

// Appends FormatNumber(value) to `out`.
void AppendFormattedNumber(std::string& out, double value);

// Appends `value` as printf's "%<width>.<precision>f" would, with two
// differences: `decimalSeparator` stands in place of '.', and an exact half
// is rounded away from zero (7.25 with one decimal gives 7.3). The exact
// binary value is rounded, so 0.45 (just above 0.45 as a double) gives 0.5.
// Infinities and NaN are written "inf", "-inf", "nan" and "-nan", padded to
// the width, and a negative value that rounds to zero keeps its '-' ("-0.0").
// The width counts the separator as one character. `precision` is taken
// between 0 and 9. Appends only: nothing is allocated but `out`'s growth.
// The pop-up's and the statistics' numbers are written this way.
void AppendFixed(std::string& out, long double value, int width, int precision,
                 std::string_view decimalSeparator);

// Appends `value` in decimal digits, with a '-' when negative.
void AppendInteger(std::string& out, std::int64_t value);

}  // namespace lorvane::kml
