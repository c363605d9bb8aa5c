// Keeping the options between runs, in the current user's registry.
#pragma once

#include <string_view>

#include "options/ConversionOptions.h"
#include "platform/RegistryKey.h"

namespace lorvane::options {

// The key under the current user that holds one 32-bit value per option
// (1 for true, 0 for false), named as the option.
inline constexpr std::string_view kOptionsKeyPath = "Software\\Kestrow\\Lorvane";

// Fills the fields whose values the store holds, in the canonical order: a
// non-zero number makes a field true, zero false, a missing value leaves it
// as it is. A value that is not a number stops the loading there: it and the
// fields after it keep their values. Opening the key creates it when it is
// missing; a key that cannot be opened leaves every field alone. Reports
// nothing.
void LoadOptions(ConversionOptions& options, platform::Registry& registry) noexcept;
void LoadOptions(ConversionOptions& options) noexcept;

// Writes all the fields, in the canonical order, whether or not they
// changed. A write that fails stops the saving there: the values written
// before it stay written. A key that cannot be opened gets nothing. Reports
// nothing.
void SaveOptions(const ConversionOptions& options, platform::Registry& registry) noexcept;
void SaveOptions(const ConversionOptions& options) noexcept;

}  // namespace lorvane::options
