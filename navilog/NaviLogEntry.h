// What the navigation log calls its entries and how it marks a missing value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lorvane::navilog {

// Stands for a key that an entry lacks, in the pop-ups and when the entries
// are counted; a `context` of exactly this text ends the log as well.
inline constexpr std::string_view kMissingValue = "XXX";

// The section of entry `entry`: "entry_" and the number in decimal, without
// leading zeros.
inline std::string EntrySectionName(std::int32_t entry) { return "entry_" + std::to_string(entry); }

}  // namespace lorvane::navilog
