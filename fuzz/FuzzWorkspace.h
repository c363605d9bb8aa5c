// Where a fuzz target puts its inputs as log files, and how it reports a
// finding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::fuzz {

// A folder of its own under the temporary folder, made once per fuzzing
// process and removed with everything in it when the process ends normally.
// Each input is written to the same log name, so the converters meet it as
// they meet a user's file.
class FuzzWorkspace {
 public:
  // Creates the folder; aborts the process when it cannot, as there is
  // nothing to fuzz without it.
  explicit FuzzWorkspace(std::string logName);
  ~FuzzWorkspace();
  FuzzWorkspace(const FuzzWorkspace&) = delete;
  FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

  // The log's path; the file exists after the first WriteLog.
  const std::string& LogPath() const noexcept { return logPath_; }

  // Replaces the log's bytes with `bytes`.
  void WriteLog(std::span<const std::uint8_t> bytes) const;

  // The names of the entries in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string folder_;
  std::string logPath_;
};

// The whole content of the file at `path`; aborts when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Replaces the content of the file at `path`; aborts when it cannot.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// A finding: prints `what` and aborts, so that libFuzzer keeps the input
// that led here as a crash.
[[noreturn]] void Fail(std::string_view what);

// Fail(what) unless `condition` holds.
inline void Require(bool condition, std::string_view what) {
  if (!condition) Fail(what);
}

}  // namespace lorvane::fuzz
