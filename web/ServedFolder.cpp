#include "web/ServedFolder.h"

#include "platform/AsciiText.h"
#include "platform/NoFollowFile.h"
#include "web/Answer.h"

namespace lorvane::web {

bool IsServableName(std::string_view name) noexcept {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (const char c : name) {
    if (!platform::IsAsciiLetterOrDigit(c) && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

std::optional<std::string_view> ServedContentType(std::string_view name) noexcept {
  if (name.ends_with(".png")) return kPngType;
  if (name.ends_with(".md")) return kPlainType;
  return std::nullopt;
}

std::optional<std::string> ReadServedFile(const std::string& folder, std::string_view name) {
  if (!IsServableName(name) || !ServedContentType(name)) return std::nullopt;
  // The name is the only part of the path that a request chooses, and it is
  // never a link.
  return platform::ReadRegularFileNoFollow(folder + "/" + std::string(name), kMaxServedFileBytes);
}

}  // namespace lorvane::web
