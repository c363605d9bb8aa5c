// The few system calls behind the output files, one set per system; the
// bookkeeping around them (temporary names, the live temporary files, the
// error texts) is the same everywhere and lives in OutputFile.cpp. A handle
// is the file's descriptor (on Windows a C runtime descriptor over the
// system's handle), as OutputFile.h keeps it. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ConversionError.h"

namespace lorvane::platform::detail {

// The reason for a file that was made but could not be kept because the C
// runtime had no descriptor left for it; no system error says so.
constexpr int kNoDescriptorLeft = -1;

// A file that CreateNewFile or CreateScratchFile made: its handle, or -1 and
// why not (the system's error number, or kNoDescriptorLeft).
struct NewFile {
  int handle = -1;
  int systemError = 0;
};

// The system's error number of the last call that failed on this thread
// (errno, or GetLastError on Windows). Read it right after the failure.
int LastSystemError() noexcept;

// Makes the file at `path` for reading and writing; fails rather than touch
// anything that exists there already. A process that is asked to stop may
// remove it while it is open.
NewFile CreateNewFile(const std::string& path) noexcept;

// Makes a file in `folder` (ending in a separator) that no other program
// sees and that the system takes away when it is closed.
NewFile CreateScratchFile(const std::string& folder);

// Writes all of `bytes` from `offset` on, without moving the handle's own
// position; false on an error.
bool WriteFileAt(int handle, std::string_view bytes, std::uint64_t offset) noexcept;

// Reads up to `buffer.size()` bytes at `offset`; the count read, 0 at the
// end, -1 on an error.
std::int64_t ReadFileAt(int handle, std::span<char> buffer, std::uint64_t offset) noexcept;

// Cuts or extends the file to `size` bytes; false on an error.
bool ResizeFile(int handle, std::uint64_t size) noexcept;

// Copies the first `size` bytes of `from` to `to` from offset `at` on, inside
// the system, as far as the system can copy between these two files; `copied`
// tells how far that was: the rest is for the caller to copy through its own
// memory. False on an error of the copy itself (a full disk).
bool CopyInSystem(int from, int to, std::uint64_t at, std::uint64_t size,
                  std::uint64_t& copied) noexcept;

// Closes the handle; false when the system reports that written data could
// not be kept. The handle is gone either way.
bool CloseFile(int handle) noexcept;

// Puts the closed file at `from` in place of `to`, in one step, replacing a
// file of that name; false on an error.
bool RenameOver(const std::string& from, const std::string& to) noexcept;

// What a RenameOver onto `to` that failed with `systemError` means for the
// user.
FileProblem RenameProblem(int systemError, const std::string& to) noexcept;

}  // namespace lorvane::platform::detail
