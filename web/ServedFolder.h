// The files that the site serves as they are (the position icons and the
// README), from one folder and nowhere else.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lorvane::web {

// No served file is larger; a larger one is refused rather than read.
inline constexpr std::size_t kMaxServedFileBytes = 1 << 20;

// True for a name that can only mean a file directly in the folder: one to
// 64 letters, digits, '-', '_' and '.', not starting with '.'. So "..",
// "a/b", "/etc/passwd", "%2e%2e" after decoding and hidden files are out.
bool IsServableName(std::string_view name) noexcept;

// The content type of a servable name by its ending: ".png" pictures and
// ".md" texts; nothing for any other ending.
std::optional<std::string_view> ServedContentType(std::string_view name) noexcept;

// The bytes of the regular file `name` in `folder`. Nothing when the name is
// not servable, has no content type, is missing, is a symbolic link (never
// followed, wherever it points) or anything but a regular file, or is larger
// than kMaxServedFileBytes.
std::optional<std::string> ReadServedFile(const std::string& folder, std::string_view name);

}  // namespace lorvane::web
