// Files, folders and paths, as the operating system sees them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lorvane::platform {

// True when `path` names an existing regular file; folders, missing paths and
// paths that cannot be examined give false.
bool RegularFileExists(const std::string& path) noexcept;

// True when `path` names an existing folder.
bool FolderExists(const std::string& path) noexcept;

// The running program's own file path, or the empty text when the system
// cannot tell.
std::string ProgramPath() noexcept;

// The kinds of storage that output placement tells apart.
enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom, RamDisk };

// The kind of storage that holds `path` (an existing file or folder);
// Unknown when the system cannot tell.
DriveType DriveTypeOf(const std::string& path) noexcept;

// The user's temporary folder, always ending in a path separator. Falls back
// to the system's default temporary folder when the user has none set.
std::string TempFolder() noexcept;

// True for the characters that separate a path's folders from each other and
// from the file name.
bool IsPathSeparator(char c) noexcept;

// The preferred separator, the one this system writes between a folder and a
// name.
char PreferredSeparator() noexcept;

// The position where the file-name part of `path` begins: just after its
// last path separator, or 0 when it has none.
std::size_t FileNameStart(std::string_view path) noexcept;

// Creates a new, empty file at `path` and closes it; fails (returns false)
// rather than touch a file that already exists there.
bool CreateNewEmptyFile(const std::string& path) noexcept;

// Removes the file at `path`; false when it could not be removed.
bool RemoveFile(const std::string& path) noexcept;

// A file name that no other process of this machine will choose at the same
// moment: `prefix` followed by the process id, a counter and random digits.
std::string UniqueFileName(std::string_view prefix);

// A fresh hidden name beside `targetPath`, in its folder (so that a rename
// over the target stays on one file system): "." + the target's name +
// `tag` + UniqueFileName's part.
std::string HiddenNameBeside(std::string_view targetPath, std::string_view tag);

}  // namespace lorvane::platform
