#include <windows.h>

#include "platform/ConversionError.h"
#include "platform/FileHandleWindows.h"

namespace lorvane::platform {

FileProblem FileProblemOf(int systemError) noexcept {
  switch (static_cast<DWORD>(systemError)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return FileProblem::Missing;
    case ERROR_DIRECTORY:
      return FileProblem::Folder;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return FileProblem::NoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileProblem::DiskFull;
    case ERROR_FILE_TOO_LARGE:
      return FileProblem::TooLarge;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FileProblem::InUse;
    default:
      return FileProblem::Unknown;
  }
}

std::string SystemErrorText(int systemError) {
  return detail::WindowsErrorText(static_cast<DWORD>(systemError));
}

}  // namespace lorvane::platform
