#include "platform/ConversionError.h"

namespace lorvane::platform {

ConversionError FileError(const std::string& what, FileRole role, int systemError) {
  return ConversionError(what + ": " + SystemErrorText(systemError), role,
                         FileProblemOf(systemError));
}

}  // namespace lorvane::platform
