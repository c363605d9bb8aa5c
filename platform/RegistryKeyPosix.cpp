// The current user's registry on POSIX systems: a file in the user's
// configuration folder.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/RegistryFile.h"
#include "platform/RegistryKey.h"

namespace lorvane::platform {
namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // Services and cron jobs may run without HOME; the user database knows.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr) {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

std::string RegistryFileLocation() noexcept {
  try {
    if (const char* file = std::getenv("LORVANE_REGISTRY_FILE"); file != nullptr && *file != '\0') {
      return file;
    }
    std::string configFolder;
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
      configFolder = config;
    } else {
      const std::string home = HomeFolder();
      if (home.empty()) return {};
      configFolder = home + (home.back() == '/' ? "" : "/") + ".config";
    }
    if (configFolder.back() != '/') configFolder += '/';
    return configFolder + "lorvane/registry.reg";
  } catch (...) {
    return {};
  }
}

std::unique_ptr<RegistryKey> CurrentUserRegistry::CreateKey(std::string_view path) noexcept {
  try {
    return FileRegistry(RegistryFileLocation()).CreateKey(path);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace lorvane::platform
