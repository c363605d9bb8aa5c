// Whole numbers in the site's queries and the pictures' satellite lists,
// read strictly (the whole text must be the number, whatever the locale)
// and written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorvane::skyplot {

// "-12" -> -12: an optional '-' and one to ten digits whose value fits 32
// bits; nothing else ("+5", " 5", "5 ", "1.0" and "" give nothing).
std::optional<std::int32_t> ReadWholeNumber(std::string_view text) noexcept;

// Appends `value` in decimal.
void AppendWholeNumber(std::string& out, long long value);

}  // namespace lorvane::skyplot
