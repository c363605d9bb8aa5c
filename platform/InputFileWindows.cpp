/*
 * Opens the log on Windows through a wide path with no sharing, accepts only a disk file, takes
 * its size once, and then wraps the system handle in a C runtime descriptor that the destructor
 * and Read use.
 */
#include "platform/InputFile.h"

#include <fcntl.h>
#include <windows.h>

#include "platform/ConversionError.h"
#include "platform/FileHandleWindows.h"
#include "platform/WideText.h"

namespace lorvane::platform {

InputFile::InputFile(const std::string& path) {
  // No sharing: nobody may change or remove the log while it is read, so the
  // size taken now stays the size that progress is measured against.
  const HANDLE file =
      ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw FileError("cannot open " + path, FileRole::Log, static_cast<int>(::GetLastError()));
  }
  LARGE_INTEGER size{};
  // Pipes and devices are refused here; the handle is closed by hand since a throwing constructor
  // runs no destructor.
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
    ::CloseHandle(file);
    throw ConversionError("cannot read " + path + ": not a regular file", FileRole::Log);
  }
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  handle_ = detail::DescriptorFromHandle(file, _O_RDONLY);
  if (handle_ < 0) {
    throw ConversionError("cannot open " + path + ": too many open files", FileRole::Log);
  }
}

InputFile::~InputFile() {
  if (handle_ >= 0) detail::CloseDescriptor(handle_);
}

std::size_t InputFile::Read(std::span<char> buffer) {
  const std::int64_t count =
      detail::ReadHandle(detail::HandleOf(handle_), buffer.data(), buffer.size(), nullptr);
  // A negative count is a failure, reported with the system's last error.
  if (count < 0) {
    throw FileError("cannot read the log", FileRole::Log, static_cast<int>(::GetLastError()));
  }
  return static_cast<std::size_t>(count);
}

}  // namespace lorvane::platform
