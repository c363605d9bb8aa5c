// The current user's part of the registry: keys that hold named values of
// several types, of which the options need only the 32-bit number.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace lorvane::platform {

// An open key. Value names match without regard to case, as in the registry.
// Destroying a key that was not closed closes it.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // True when the key holds a value of that name, whatever its type.
  virtual bool ValueExists(std::string_view name) noexcept = 0;

  // The value as a 32-bit number; empty when it is missing, is not of the
  // number type (REG_DWORD) or does not hold exactly four bytes.
  virtual std::optional<std::uint32_t> ReadDword(std::string_view name) noexcept = 0;

  // Creates the value as a 32-bit number, or replaces it whatever its type
  // was; false when the write fails.
  virtual bool WriteDword(std::string_view name, std::uint32_t value) noexcept = 0;

  // Ends the use of the key; what was written stays written. False when the
  // written values could not be kept. Later calls do nothing and return true.
  virtual bool Close() noexcept = 0;
};

// Where keys are opened: the real registry or a stand-in that tests provide.
class Registry {
 public:
  virtual ~Registry() = default;

  // Opens the key `path` (names separated by '\') under the current user for
  // reading and writing, creating it and any missing parent keys. Empty when
  // the key cannot be opened or created, or may not be written.
  virtual std::unique_ptr<RegistryKey> CreateKey(std::string_view path) noexcept = 0;
};

// The current user's registry of this system. On POSIX systems it is a text
// file in the registry export syntax (see RegistryFile.h), looked up afresh at
// every CreateKey.
class CurrentUserRegistry final : public Registry {
 public:
  std::unique_ptr<RegistryKey> CreateKey(std::string_view path) noexcept override;
};

}  // namespace lorvane::platform
