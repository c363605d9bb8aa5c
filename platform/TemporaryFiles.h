// The files that live only while a conversion runs: a document under its
// temporary name, the probe of a folder. Each is noted while it exists, so
// that a process that is asked to stop can remove all of them from one place,
// whichever threads made them.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lorvane::platform {

// The live temporary files of one process, safe to use from any thread (but
// not from a signal handler: it locks).
class TemporaryFiles {
 public:
  TemporaryFiles() = default;
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;

  // Runs `create`, which makes the file at `path` and tells whether it did,
  // and notes a file made as live. Both happen under the lock that RemoveAll
  // takes, so every file made is either noted or never made. After RemoveAll
  // `create` is not run and the result is false.
  bool Create(const std::string& path, const std::function<bool()>& create);

  // Runs `settle`, which puts the live file at `path` in its final place or
  // removes it, and forgets the path, under the same lock. After RemoveAll
  // the file is gone already: `settle` is not run and the result is false.
  bool Settle(const std::string& path, const std::function<void()>& settle);

  // Removes every live file and refuses files made later: for a process
  // that ends because it was asked to stop. A file that cannot be removed
  // (another program holds it open without sharing) is left.
  void RemoveAll() noexcept;

  // How many files are live now.
  std::size_t Count() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
  bool removed_ = false;
};

// The live temporary files of this process, where the converters note theirs.
TemporaryFiles& LiveTemporaryFiles() noexcept;

}  // namespace lorvane::platform
