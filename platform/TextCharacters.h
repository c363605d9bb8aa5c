// Characters of UTF-8 text and of markup, shared by the documents' writers
// and the web site's pages: both keep only well-formed UTF-8 and write the
// same entities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lorvane::platform {

// Length of the well-formed UTF-8 sequence at `i` (1 for ASCII; no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when none starts there.
constexpr std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) noexcept {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  std::uint32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The entity that stands for `c`: in element content for '&', '<' and '>',
// and with `quotes` (in HTML and attribute values) for '"' and '\'' as well.
// Empty for a character that is written as it is.
constexpr std::string_view MarkupEntityOf(char c, bool quotes) noexcept {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return quotes ? "&quot;" : "";
    case '\'':
      return quotes ? "&#39;" : "";
    default:
      return {};
  }
}

}  // namespace lorvane::platform
