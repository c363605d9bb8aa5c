// Files, folders and paths on Windows.
#include "platform/FileSystem.h"

#include <windows.h>

#include <cstdint>

#include "platform/WideText.h"

namespace lorvane::platform {

namespace {

// GetTempPathW is asked with a buffer of this many characters; a longer
// temporary folder counts as none.
constexpr DWORD kTempPathBuffer = 1024;

// Used when the system names no temporary folder at all: the folder that
// Windows itself keeps for temporary files, below its own folder.
constexpr const char* kWindowsTempSubfolder = "Temp\\";

DWORD Attributes(const std::string& path) noexcept {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  try {
    return ::GetFileAttributesW(WideFromUtf8(path).c_str());
  } catch (...) {
    return INVALID_FILE_ATTRIBUTES;
  }
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The end of the path component that starts at `from`: the position of the
// next separator, or the path's end.
std::size_t ComponentEnd(std::string_view path, std::size_t from) {
  for (std::size_t i = from; i < path.size(); ++i) {
    if (path[i] == '\\' || path[i] == '/') return i;
  }
  return path.size();
}

// The root folder that GetDriveTypeW expects ("C:\", "\\server\share\") for
// a path that begins with a drive letter or a network share; empty for
// other paths.
std::string RootFolderOf(std::string_view path) {
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    return std::string(path.substr(0, 2)) + "\\";
  }
  const bool share = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
                     (path[1] == '\\' || path[1] == '/');
  if (!share) return {};
  const std::size_t serverEnd = ComponentEnd(path, 2);
  if (serverEnd == 2 || serverEnd == path.size()) return {};
  const std::size_t shareEnd = ComponentEnd(path, serverEnd + 1);
  if (shareEnd == serverEnd + 1) return {};
  std::string root = "\\\\";
  root += path.substr(2, serverEnd - 2);
  root += '\\';
  root += path.substr(serverEnd + 1, shareEnd - serverEnd - 1);
  root += '\\';
  return root;
}

// `path` made absolute against the current folder, separators and dots
// resolved; empty when the system refuses it.
std::string FullPath(const std::string& path) {
  const std::wstring widePath = WideFromUtf8(path);
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFullPathNameW(widePath.c_str(), static_cast<DWORD>(buffer.size()),
                                            buffer.data(), nullptr);
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return Utf8FromWide(buffer);
    }
    buffer.resize(length + 1);
  }
}

// `path` in the plain form that drive parts are cut from: the long-path
// forms "\\?\C:\..." and "\\?\UNC\server\share\..." become "C:\..." and
// "\\server\share\...". Wine reports a program started from a network share
// as "UNC\server\share\...", which is read the same way.
std::string PlainPath(std::string_view path) {
  constexpr std::string_view kLongPrefix = "\\\\?\\";
  constexpr std::string_view kShareMarker = "UNC\\";
  if (path.starts_with(kLongPrefix)) path.remove_prefix(kLongPrefix.size());
  if (!path.starts_with(kShareMarker)) return std::string(path);
  path.remove_prefix(kShareMarker.size());
  std::string plain = "\\\\";
  plain += path;
  return plain;
}

}  // namespace

bool RegularFileExists(const std::string& path) noexcept {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::string& path) noexcept {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ProgramPath() noexcept {
  try {
    // GetModuleFileNameW cuts a long path to the buffer and says so only by
    // filling the buffer completely: grow it until the answer fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (length == 0) return {};
      if (length < buffer.size()) {
        buffer.resize(length);
        return PlainPath(Utf8FromWide(buffer));
      }
      if (buffer.size() >= 32768) return {};  // beyond the longest path Windows knows
      buffer.resize(buffer.size() * 2);
    }
  } catch (...) {
    return {};
  }
}

DriveType DriveTypeOf(const std::string& path) noexcept {
  try {
    if (path.empty()) return DriveType::Unknown;
    std::string root = RootFolderOf(path);
    // A relative path lies on the drive of the current folder.
    if (root.empty()) root = RootFolderOf(FullPath(path));
    if (root.empty()) return DriveType::Unknown;
    switch (::GetDriveTypeW(WideFromUtf8(root).c_str())) {
      case DRIVE_REMOVABLE:
        return DriveType::Removable;
      case DRIVE_FIXED:
        return DriveType::Fixed;
      case DRIVE_REMOTE:
        return DriveType::Remote;
      case DRIVE_CDROM:
        return DriveType::CdRom;
      case DRIVE_RAMDISK:
        return DriveType::RamDisk;
      default:  // DRIVE_UNKNOWN, DRIVE_NO_ROOT_DIR
        return DriveType::Unknown;
    }
  } catch (...) {
    return DriveType::Unknown;
  }
}

std::string TempFolder() noexcept {
  try {
    wchar_t buffer[kTempPathBuffer];
    const DWORD length = ::GetTempPathW(kTempPathBuffer, buffer);
    std::string folder;
    if (length > 0 && length < kTempPathBuffer) {
      folder = Utf8FromWide(std::wstring_view(buffer, length));
    } else {
      // GetTempPathW already falls back on the user's profile and the
      // Windows folder; this is for a system where even that failed.
      const UINT windowsLength = ::GetWindowsDirectoryW(buffer, kTempPathBuffer);
      if (windowsLength == 0 || windowsLength >= kTempPathBuffer) return {};
      folder = Utf8FromWide(std::wstring_view(buffer, windowsLength));
      if (!IsPathSeparator(folder.back())) folder.push_back(PreferredSeparator());
      folder += kWindowsTempSubfolder;
    }
    if (!IsPathSeparator(folder.back())) folder.push_back(PreferredSeparator());
    return folder;
  } catch (...) {
    return {};
  }
}

bool IsPathSeparator(char c) noexcept { return c == '\\' || c == '/' || c == ':'; }

char PreferredSeparator() noexcept { return '\\'; }

bool CreateNewEmptyFile(const std::string& path) noexcept {
  if (path.empty()) return false;
  try {
    // CREATE_NEW fails on any existing name, a file or a folder; no sharing,
    // so nobody else sees the file half-made.
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
  } catch (...) {
    return false;
  }
}

bool RemoveFile(const std::string& path) noexcept {
  try {
    return !path.empty() && ::DeleteFileW(WideFromUtf8(path).c_str()) != 0;
  } catch (...) {
    return false;
  }
}

}  // namespace lorvane::platform
