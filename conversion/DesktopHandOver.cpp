#include "conversion/DesktopHandOver.h"

#include "platform/FileSystem.h"

namespace lorvane::conversion {

std::string DocumentFolder(std::string_view documentPath) {
  const std::size_t nameStart = platform::FileNameStart(documentPath);
  if (nameStart == 0) return std::string(".") + platform::PreferredSeparator();
  return std::string(documentPath.substr(0, nameStart));
}

std::string OpenTarget(std::string_view documentPath, const options::ConversionOptions& options) {
  if (options.StartGoogleEarthAfterConversion) return std::string(documentPath);
  return DocumentFolder(documentPath);
}

}  // namespace lorvane::conversion
