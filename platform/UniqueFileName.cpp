#include <atomic>
#include <cstdint>
#include <random>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace lorvane::platform {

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

}  // namespace lorvane::platform
