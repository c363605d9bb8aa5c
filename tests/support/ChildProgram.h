// A program of the build run as a child process that the test can watch,
// signal and limit while it runs (POSIX systems only).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane::support {

struct ChildSetup {
  // Where the child starts; the test's own folder when empty.
  std::string workingFolder;
  // The largest file the child may write (RLIMIT_FSIZE), when set.
  std::optional<std::uint64_t> fileSizeLimit;
  // The user (and group of the same number) the child runs as, when set: a
  // test run as root lets a child meet the limits of an ordinary user.
  std::optional<unsigned> userId;
};

// The user id of nobody, who owns no file of a test.
inline constexpr unsigned kNobody = 65534;

// The exit code is 128 + the signal's number when a signal ended the child.
struct ChildResult : ProgramResult {
  long peakMemoryKiB = 0;  // the child's largest resident set
};

// Starts `program` with `arguments` (never through a shell) and the test's
// environment with the entries of `environment` ("NAME=value") in place of
// its own of the same name. Every signal has its default
// action in the child, so that the program itself has to choose what it
// ignores. Its outputs go to files of a folder of its own.
class ChildProgram {
 public:
  ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {}, ChildSetup setup = {});
  // Waits for a child that was not waited for.
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t Pid() const noexcept { return pid_; }

  // What the child has written to its standard error so far (it may still
  // be writing).
  std::string ErrorOutputSoFar() const;

  // Waits until the child has ended.
  ChildResult Wait();

 private:
  ScopedTempFolder outputs_;
  pid_t pid_ = -1;
};

// Runs the program to its end; see ChildProgram.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {}, ChildSetup setup = {});

// The read position of the child's open file `path` as /proc shows it, or
// nullopt while the child has no such file open.
std::optional<std::uint64_t> OpenFilePosition(pid_t pid, const std::string& path);

// Whether the child has a handler of its own for `signal` now, as /proc
// shows it: from then on the signal reaches the program instead of ending it.
bool HandlesSignal(pid_t pid, int signal);

// Polls `condition` until it holds, for 30 seconds at most; false when it
// never held.
bool WaitFor(const std::function<bool()>& condition);

// Holds the child still, asks `condition`, sends `signal` and lets the child
// go on, so that the signal reaches it in the state that `condition` saw.
// Returns the answer; false also when the child could not be held.
bool SignalWhileHeld(pid_t pid, int signal, const std::function<bool()>& condition);

}  // namespace lorvane::support
