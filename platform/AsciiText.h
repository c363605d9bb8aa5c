// Small text helpers of the platform's readers of INI and registry files:
// names there compare without regard to ASCII letter case, and blanks are
// spaces and tabs. Other bytes, UTF-8 ones too, compare as they are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace lorvane::platform::detail {

constexpr unsigned char LowerAscii(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

inline bool EqualIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Orders names byte by byte after lower-casing ASCII letters.
inline bool LessIgnoringCase(std::string_view a, std::string_view b) noexcept {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = LowerAscii(a[i]);
    const unsigned char y = LowerAscii(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) noexcept {
  return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

inline std::string_view TrimLeftBlanks(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

inline std::string_view TrimRightBlanks(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// `text` without the blanks at both ends.
inline std::string_view TrimBlanks(std::string_view text) noexcept {
  return TrimRightBlanks(TrimLeftBlanks(text));
}

}  // namespace lorvane::platform::detail
