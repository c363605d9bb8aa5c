// Numbers in the site's queries, read strictly: the whole text must be the
// number, whatever the locale, so that nothing a stranger appends slips
// through as part of a value. And numbers written into its answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skyplot/WholeNumber.h"

namespace lorvane::web {

// "-12" -> -12, strictly (skyplot/WholeNumber.h).
using skyplot::ReadWholeNumber;

// "-0.125", "7", "+3.5e-4" -> the value: an optional sign, digits with an
// optional '.' and fraction, an optional exponent; at most 64 characters, a
// finite result. Texts such as "1,5", "0x10", "inf", "1e999" and "" give
// nothing.
std::optional<double> ReadDecimal(std::string_view text) noexcept;

// Appends `value` in decimal (skyplot/WholeNumber.h).
using skyplot::AppendWholeNumber;

// Appends the shortest text that ReadDecimal reads back as `value` exactly
// ("11.42578125", "-0.5", "1e-07"), never in the locale's form.
void AppendShortestDecimal(std::string& out, double value);

// Appends `value` rounded to at most `decimals` decimals, without the zeros
// that would end them ("48.1369533333333" with 7 gives "48.1369533", 11.5
// gives "11.5", -0.00000001 gives "0"), never in the locale's form.
void AppendRoundedDecimal(std::string& out, double value, int decimals);

// Whether `text` is a day of the calendar as YYYY-MM-DD ("2026-12-14"): four,
// two and two digits, a month of 1 to 12 and a day that month has.
bool IsCalendarDate(std::string_view text) noexcept;

}  // namespace lorvane::web
