// The current user's registry on Windows: the system's own.
#include <windows.h>

#include <string>

#include "platform/RegistryKey.h"

namespace lorvane::platform {
namespace {

// The registry's API takes NUL-terminated names: a name with a NUL inside
// would name another value.
bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

class WindowsRegistryKey final : public RegistryKey {
 public:
  explicit WindowsRegistryKey(HKEY key) : key_(key) {}
  ~WindowsRegistryKey() override { Close(); }
  WindowsRegistryKey(const WindowsRegistryKey&) = delete;
  WindowsRegistryKey& operator=(const WindowsRegistryKey&) = delete;

  bool ValueExists(std::string_view name) noexcept override {
    try {
      if (key_ == nullptr || HasNul(name)) return false;
      // Without a buffer the call only says whether the value is there.
      return ::RegQueryValueExA(key_, std::string(name).c_str(), nullptr, nullptr, nullptr,
                                nullptr) == ERROR_SUCCESS;
    } catch (...) {
      return false;
    }
  }

  std::optional<std::uint32_t> ReadDword(std::string_view name) noexcept override {
    try {
      if (key_ == nullptr || HasNul(name)) return std::nullopt;
      DWORD type = REG_NONE;
      DWORD number = 0;
      DWORD size = sizeof number;
      // Data longer than the four bytes fails the call (ERROR_MORE_DATA).
      if (::RegQueryValueExA(key_, std::string(name).c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS ||
          type != REG_DWORD || size != sizeof number) {
        return std::nullopt;
      }
      return number;
    } catch (...) {
      return std::nullopt;
    }
  }

  bool WriteDword(std::string_view name, std::uint32_t value) noexcept override {
    try {
      if (key_ == nullptr || HasNul(name)) return false;
      const DWORD number = value;
      return ::RegSetValueExA(key_, std::string(name).c_str(), 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&number),
                              sizeof number) == ERROR_SUCCESS;
    } catch (...) {
      return false;
    }
  }

  bool Close() noexcept override {
    if (key_ == nullptr) return true;
    // No RegFlushKey: the system writes the hive out in its own time, and a
    // flush per save would only cost time.
    const LONG result = ::RegCloseKey(key_);
    key_ = nullptr;
    return result == ERROR_SUCCESS;
  }

 private:
  HKEY key_;
};

}  // namespace

std::unique_ptr<RegistryKey> CurrentUserRegistry::CreateKey(std::string_view path) noexcept {
  try {
    // An empty path would open the root of the current user's registry.
    if (path.empty() || HasNul(path)) return nullptr;
    HKEY key = nullptr;
    // All access, as the store asks for: a key that may be read but not
    // written is not used at all.
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, std::string(path).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
      return nullptr;
    }
    try {
      return std::make_unique<WindowsRegistryKey>(key);
    } catch (...) {
      ::RegCloseKey(key);
      return nullptr;
    }
  } catch (...) {
    return nullptr;
  }
}

}  // namespace lorvane::platform
