// The registry where there is none: the current user's keys kept in one text
// file in the registry export syntax (RegistryText.h), under the root name
// HKEY_CURRENT_USER.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/RegistryKey.h"

namespace lorvane::platform {

// The keys of one registry file. A key's values live in memory from
// CreateKey to Close; Close writes the whole file anew under a temporary name
// in its folder and renames that over the old file, and only when a value was
// written. A crash never leaves a half-written file, and two programs that
// close at the same moment leave one of their files whole: the later one.
class FileRegistry final : public Registry {
 public:
  explicit FileRegistry(std::string filePath);

  // Reads the file (through a symbolic link, at its target). A missing file
  // is created with its folders and the key; a file without the key gets the
  // key appended at once. A file that is not a regular file, cannot be opened
  // for reading and writing, or does not follow the syntax gives no key and
  // is left exactly as it is.
  std::unique_ptr<RegistryKey> CreateKey(std::string_view path) noexcept override;

 private:
  std::string filePath_;
};

// Where the current user's registry file lives: $LORVANE_REGISTRY_FILE, else
// $XDG_CONFIG_HOME/lorvane/registry.reg (when that variable holds an absolute
// path), else ~/.config/lorvane/registry.reg. Empty when no home folder is
// known.
std::string RegistryFileLocation() noexcept;

}  // namespace lorvane::platform
