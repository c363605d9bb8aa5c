// The parts of paths and new names for files: the same on every system but
// for the separators, which FileSystem's two halves tell.
#include <atomic>
#include <cstdint>
#include <random>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace lorvane::platform {

std::size_t FileNameStart(std::string_view path) noexcept {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) return i;
  }
  return 0;
}

std::string UniqueFileName(std::string_view prefix) {
  // The counter keeps the names of one process apart, also across threads;
  // the process id and the random part keep processes apart, including one
  // that reuses the id of a process that left a name behind.
  static std::atomic<std::uint64_t> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::uint64_t serial = counter.fetch_add(1, std::memory_order_relaxed);

  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::uint64_t noise = random();
  std::string noiseText(16, '0');
  for (auto it = noiseText.rbegin(); it != noiseText.rend(); ++it) {
    *it = kHexDigits[noise & 0xF];
    noise >>= 4;
  }

  std::string name(prefix);
  name += std::to_string(ProcessId());
  name += '-';
  name += std::to_string(serial);
  name += '-';
  name += noiseText;
  return name;
}

std::string HiddenNameBeside(std::string_view targetPath, std::string_view tag) {
  const std::size_t nameStart = FileNameStart(targetPath);
  std::string prefix = ".";
  prefix += targetPath.substr(nameStart);
  prefix += tag;
  return std::string(targetPath.substr(0, nameStart)) + UniqueFileName(prefix);
}

}  // namespace lorvane::platform
