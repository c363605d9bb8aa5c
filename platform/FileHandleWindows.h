// Helpers shared by the Windows halves of the file classes, whose headers
// keep a C runtime file descriptor (an int) as their handle.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace lorvane::platform::detail {

// The system's own text for `error` (a GetLastError code), without its line
// end; "error N" when it has none.
std::string WindowsErrorText(DWORD error);

// Hands `handle` over to a C runtime descriptor, which then owns it; -1 (and
// the handle closed) when the runtime has no descriptor left.
int DescriptorFromHandle(HANDLE handle, int flags) noexcept;

// The system handle behind a descriptor made by DescriptorFromHandle.
HANDLE HandleOf(int descriptor) noexcept;

// Closes the descriptor and its handle; false when the system reports that
// written data could not be kept.
bool CloseDescriptor(int descriptor) noexcept;

// Reads up to `size` bytes at `offset` (or at the current position when
// `offset` is null); the count read, 0 at the end of the file, -1 on an error
// (GetLastError tells which).
std::int64_t ReadHandle(HANDLE handle, char* data, std::size_t size,
                        const std::uint64_t* offset) noexcept;

// Writes all `size` bytes at `offset` (or at the current position when
// `offset` is null), going on after partial writes; false on an error.
bool WriteHandle(HANDLE handle, const char* data, std::size_t size,
                 const std::uint64_t* offset) noexcept;

}  // namespace lorvane::platform::detail
