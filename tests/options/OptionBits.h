// The options as one digit each in the canonical order, 1 for true, so that a
// failing comparison shows at a glance which fields differ.
#pragma once

#include <string>
#include <string_view>

#include "options/ConversionOptions.h"

namespace lorvane::options {

inline std::string Bits(const ConversionOptions& options) {
  std::string bits;
  for (const OptionField& option : kOptionFields) bits += options.*(option.Field) ? '1' : '0';
  return bits;
}

inline ConversionOptions FromBits(std::string_view bits) {
  ConversionOptions options;
  for (std::size_t i = 0; i < kOptionFields.size(); ++i) {
    options.*(kOptionFields[i].Field) = bits.at(i) == '1';
  }
  return options;
}

//                                   12345678901234567
inline constexpr std::string_view kDefaults = "11011111111110000";

}  // namespace lorvane::options
