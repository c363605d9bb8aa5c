#include "kml/KmlEscaping.h"

#include <array>
#include <cstdint>

#include "platform/TextCharacters.h"

namespace lorvane::kml {
namespace {

bool IsForbiddenControl(unsigned char c) noexcept {
  return c < 32 && c != '\t' && c != '\n' && c != '\r';
}

// True at the start of the UTF-8 forms of U+FFFE and U+FFFF.
bool IsNonCharacterAt(std::string_view text, std::size_t i) noexcept {
  return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF &&
         static_cast<unsigned char>(text[i + 1]) == 0xBF &&
         (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE;
}

// Calls `emit(out, c)` for every byte of `text` that XML allows.
template <typename Emit>
void AppendAllowed(std::string& out, std::string_view text, Emit emit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsForbiddenControl(c)) continue;
    if (IsNonCharacterAt(text, i)) {
      i += 2;
      continue;
    }
    emit(out, static_cast<char>(c));
  }
}

// Which bytes a text can hold and still be appended as it is, one table per
// safe form: texts of ordinary logs never need more.
enum class PlainBytes { Xml, Html, Url };

constexpr std::array<bool, 256> PlainByteTable(PlainBytes kind) {
  std::array<bool, 256> plain{};
  for (int c = 0; c < 256; ++c) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    switch (kind) {
      case PlainBytes::Url:
        plain[c] = letterOrDigit || c == '-' || c == '.' || c == '_' || c == '~' || c == ':';
        break;
      case PlainBytes::Html:
        // Control characters and the lead byte of U+FFFE and U+FFFF may need
        // dropping; the five specials need entities.
        plain[c] =
            c >= 32 && c != 0xEF && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
        break;
      case PlainBytes::Xml:
        plain[c] = c >= 32 && c != 0xEF && c != '&' && c != '<' && c != '>';
        break;
    }
  }
  return plain;
}

constexpr std::array<bool, 256> kPlainInXml = PlainByteTable(PlainBytes::Xml);
constexpr std::array<bool, 256> kPlainInHtml = PlainByteTable(PlainBytes::Html);
constexpr std::array<bool, 256> kPlainInUrl = PlainByteTable(PlainBytes::Url);

bool AllPlain(std::string_view text, const std::array<bool, 256>& plain) noexcept {
  for (const char c : text) {
    if (!plain[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// Appends `text` with the entities of MarkupEntityOf, without the characters that
// XML forbids. A text whose bytes are all plain is appended at once.
void AppendWithEntities(std::string& out, std::string_view text, const std::array<bool, 256>& plain,
                        bool quotes) {
  if (AllPlain(text, plain)) {
    out.append(text);
    return;
  }
  AppendAllowed(out, text, [quotes](std::string& o, char c) {
    const std::string_view entity = platform::MarkupEntityOf(c, quotes);
    if (entity.empty()) {
      o += c;
    } else {
      o += entity;
    }
  });
}

}  // namespace

void AppendXmlEscaped(std::string& out, std::string_view text) {
  AppendWithEntities(out, text, kPlainInXml, false);
}

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  AppendWithEntities(out, text, kPlainInHtml, true);
}

void AppendPercentEncoded(std::string& out, std::string_view text) {
  if (AllPlain(text, kPlainInUrl)) {
    out.append(text);
    return;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (kPlainInUrl[byte]) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
}

void AppendCdataSafe(std::string& out, std::string_view text) {
  std::string allowed;
  AppendAllowed(allowed, text, [](std::string& o, char c) { o += c; });
  std::string_view rest = allowed;
  for (std::size_t end = rest.find("]]>"); end != std::string_view::npos; end = rest.find("]]>")) {
    out.append(rest.substr(0, end + 2));
    out += "]]><![CDATA[";
    rest.remove_prefix(end + 2);
  }
  out.append(rest);
}

}  // namespace lorvane::kml
