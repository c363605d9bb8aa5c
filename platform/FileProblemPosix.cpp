#include <cerrno>
#include <cstring>

#include "platform/ConversionError.h"

namespace lorvane::platform {

FileProblem FileProblemOf(int systemError) noexcept {
  switch (systemError) {
    case ENOENT:
    case ENOTDIR:
      return FileProblem::Missing;
    case EISDIR:
      return FileProblem::Folder;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileProblem::NoPermission;
    case ENOSPC:
    case EDQUOT:
      return FileProblem::DiskFull;
    case EFBIG:
      return FileProblem::TooLarge;
    case ETXTBSY:
    case EBUSY:
      return FileProblem::InUse;
    default:
      return FileProblem::Unknown;
  }
}

std::string SystemErrorText(int systemError) { return std::strerror(systemError); }

}  // namespace lorvane::platform
