// Safe forms for texts that come from a log or a file name, one for each
// place where such a text can land in a document. Texts of ordinary logs hold
// none of the characters concerned and come out unchanged.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::kml {

// Element content: '&', '<' and '>' as entities.
void AppendXmlEscaped(std::string& out, std::string_view text);

// HTML inside a description: '&', '<', '>', '"' and '\'' as entities.
void AppendHtmlEscaped(std::string& out, std::string_view text);

// A value inside a web address: every byte except letters, digits and
// "-._~:" as %XX with upper-case hex digits.
void AppendPercentEncoded(std::string& out, std::string_view text);

// The content of a CDATA section: "]]>" is split across two sections so the
// text can never end the section early; nothing else changes.
void AppendCdataSafe(std::string& out, std::string_view text);

// All of these but the percent-encoding drop the characters that XML 1.0
// forbids (control characters other than tab, LF and CR, and U+FFFE and
// U+FFFF) instead of writing them; the percent-encoding writes them as %XX.

}  // namespace lorvane::kml
