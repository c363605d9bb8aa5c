#include "web/MarkupText.h"

#include <cstdint>

#include "platform/TextCharacters.h"

namespace lorvane::web {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

void AppendMarkupEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      const std::string_view entity = platform::MarkupEntityOf(static_cast<char>(c), true);
      if (!entity.empty()) {
        out += entity;
      } else if (c >= 32 || c == '\t' || c == '\n' || c == '\r') {
        out += static_cast<char>(c);
      }
      continue;
    }
    const std::size_t length = platform::Utf8SequenceLength(text, i);
    if (length == 0) {
      out += kReplacementCharacter;
      continue;
    }
    out.append(text.substr(i, length));
    i += length - 1;
  }
}

}  // namespace lorvane::web
