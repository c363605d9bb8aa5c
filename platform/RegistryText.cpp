/*
 * Reads a registry export into a list of entries, each holding its raw text, plus a list of key
 * paths that entries point into by index. Because every entry keeps its raw text, ToText gives
 * back an unchanged input byte for byte, and edits only replace or insert whole entries. Lookups
 * walk entries_ from the end so that the last appearance of a value counts. A RegistryText comes
 * from Parse or Empty; lineEnd_ is taken from the header and used for every line added later.
 */
#include "platform/RegistryText.h"

#include "platform/AsciiText.h"

namespace lorvane::platform {
namespace {

// Accepted when reading; the header line itself is kept as read, so such a file keeps this header.
constexpr std::string_view kLegacyHeader = "REGEDIT4";
// A UTF-8 byte order mark, stripped from the header line only before it is compared.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads `text` as a whole as a hex number of `minDigits` to `maxDigits` digits.
std::optional<std::uint32_t> ParseHex(std::string_view text, std::size_t minDigits,
                                      std::size_t maxDigits) {
  // The length check comes first, so at most eight digits are read and the 32-bit value cannot
  // overflow; "1F" with two to two digits gives 31.
  if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// Refuses names and key paths that would split or cut a line once they are written out.
bool HasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The line ending that `raw` ends with, or the empty text.
std::string_view LineEndOf(std::string_view raw) {
  // CRLF is tested first because it also ends in LF.
  if (raw.ends_with("\r\n")) return "\r\n";
  if (raw.ends_with('\n')) return "\n";
  return {};
}

struct TextLine {
  std::string_view Content;  // without the line end
  std::string_view Raw;      // with it
};

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // Raw keeps the '\n'; Content drops it and one '\r' before it. A text ending in '\n' yields no
  // empty last line, and an empty text yields no line at all.
  bool Next(TextLine& line) {
    if (position_ >= text_.size()) return false;
    const std::size_t newline = text_.find('\n', position_);
    const std::size_t end = newline == std::string_view::npos ? text_.size() : newline + 1;
    line.Raw = text_.substr(position_, end - position_);
    line.Content = line.Raw;
    if (line.Content.ends_with('\n')) line.Content.remove_suffix(1);
    if (line.Content.ends_with('\r')) line.Content.remove_suffix(1);
    position_ = end;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// Takes a text in double quotes off the front of `rest`, resolving the
// backslash escapes; empty when the closing quote is missing.
std::optional<std::string> TakeQuoted(std::string_view& rest) {
  // A backslash takes the next character as it is, so "a\"b" gives a"b. `rest` moves past the
  // closing quote only on success.
  if (rest.empty() || rest.front() != '"') return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] == '"') {
      rest.remove_prefix(i + 1);
      return text;
    }
    if (rest[i] == '\\') {
      // A backslash as the last character leaves no room for a closing quote.
      if (++i == rest.size()) return std::nullopt;
    }
    text += rest[i];
  }
  return std::nullopt;
}

// The inverse of TakeQuoted: escaping only '"' and '\' is enough for TakeQuoted to read the text
// back.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// Reads a comma-separated list of two-digit hex bytes that may go on over
// further lines, each line but the last ending in '\'. The continuation
// lines are added to `raw`.
std::optional<std::string> ParseByteList(std::string_view first, LineReader& reader,
                                         std::string& raw) {
  std::string list;
  // "41,00,\" followed by "  00,00" joins to "41,00,00,00"; continuation lines are trimmed on both
  // sides.
  std::string_view current = TrimRightBlanks(first);
  while (!current.empty() && current.back() == '\\') {
    list += current.substr(0, current.size() - 1);
    TextLine next;
    if (!reader.Next(next)) return std::nullopt;  // cut off after the '\'
    raw += next.Raw;
    current = TrimBlanks(next.Content);
  }
  list += current;

  std::string bytes;
  std::string_view rest = TrimBlanks(list);
  // "hex:" with no bytes is a valid empty value.
  if (rest.empty()) return bytes;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Each item must be exactly two hex digits, so a trailing comma gives an empty item and fails
    // the whole list.
    const std::optional<std::uint32_t> byte = ParseHex(TrimBlanks(rest.substr(0, comma)), 2, 2);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
    if (comma == std::string_view::npos) return bytes;
    rest.remove_prefix(comma + 1);
  }
}

// Reads what follows the '=' of a value line; false when it is none of the
// forms of the syntax.
bool ParseValueData(std::string_view data, LineReader& reader, std::string& raw, bool& removed,
                    RegistryValue& value) {
  data = TrimRightBlanks(data);
  if (data == "-") {
    removed = true;
    return true;
  }
  if (!data.empty() && data.front() == '"') {
    std::optional<std::string> text = TakeQuoted(data);
    // Anything left after the closing quote refuses the line.
    if (!text || !data.empty()) return false;
    value = {kRegString, std::move(*text)};
    return true;
  }
  if (StartsWithIgnoringCase(data, "dword:")) {
    // Always eight digits when this program or the registry editor writes
    // it, so a shorter number is a cut-off file rather than a small value.
    const std::optional<std::uint32_t> number = ParseHex(data.substr(6), 8, 8);
    if (!number) return false;
    std::string bytes(4, '\0');
    // Stored little-endian: 0x12345678 becomes the bytes 78 56 34 12.
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
    value = {kRegDword, std::move(bytes)};
    return true;
  }
  // "hex:" without a number in brackets means binary.
  std::uint32_t type = kRegBinary;
  if (StartsWithIgnoringCase(data, "hex:")) {
    data.remove_prefix(4);
  } else if (StartsWithIgnoringCase(data, "hex(")) {
    const std::size_t close = data.find("):");
    if (close == std::string_view::npos) return false;
    // "hex(7):" gives type 7; one to eight digits are allowed here.
    const std::optional<std::uint32_t> number = ParseHex(data.substr(4, close - 4), 1, 8);
    if (!number) return false;
    type = *number;
    data.remove_prefix(close + 2);
  } else {
    return false;
  }
  std::optional<std::string> bytes = ParseByteList(data, reader, raw);
  if (!bytes) return false;
  value = {type, std::move(*bytes)};
  return true;
}

}  // namespace

std::optional<RegistryText> RegistryText::Parse(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  LineReader reader(text);
  TextLine line;
  if (!reader.Next(line)) return std::nullopt;
  std::string_view header = TrimRightBlanks(line.Content);
  if (header.starts_with(kByteOrderMark)) header.remove_prefix(kByteOrderMark.size());
  if (header != kRegistryTextHeader && header != kLegacyHeader) return std::nullopt;

  RegistryText result;
  // Later lines keep their own ends; this choice only governs lines added by AddKey and SetDword.
  result.lineEnd_ = line.Raw.ends_with("\r\n") ? "\r\n" : "\n";
  result.entries_.push_back(Line(std::string(line.Raw), kNoKey));

  while (reader.Next(line)) {
    // Blank and comment lines take the key of the last key line, so they travel with that key's
    // section.
    Entry entry = Line(std::string(line.Raw),
                       result.keyPaths_.empty() ? kNoKey : result.keyPaths_.size() - 1);
    const std::string_view content = TrimRightBlanks(line.Content);
    if (content.empty() || content.front() == ';') {
      // A blank line or a comment: kept as it is.
    } else if (content.front() == '[') {
      // "[]" is refused; the text inside the brackets is stored untrimmed.
      if (content.size() < 3 || content.back() != ']') return std::nullopt;
      result.keyPaths_.emplace_back(content.substr(1, content.size() - 2));
      entry.Key = result.keyPaths_.size() - 1;
      entry.IsKeyLine = true;
    } else if (content.front() == '"' || content.front() == '@') {
      if (entry.Key == kNoKey) return std::nullopt;  // a value outside any key
      std::string_view rest = content;
      if (rest.front() == '@') {
        rest.remove_prefix(1);
      } else {
        std::optional<std::string> name = TakeQuoted(rest);
        if (!name) return std::nullopt;
        entry.Name = std::move(*name);
      }
      rest = TrimLeftBlanks(rest);
      if (rest.empty() || rest.front() != '=') return std::nullopt;
      rest = TrimLeftBlanks(rest.substr(1));
      entry.IsValue = true;
      // Continuation lines of a byte list are appended to entry.Raw, so one entry covers all of
      // them.
      if (!ParseValueData(rest, reader, entry.Raw, entry.Removed, entry.Value)) {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
    result.entries_.push_back(std::move(entry));
  }
  return result;
}

RegistryText RegistryText::Empty() {
  RegistryText result;
  result.entries_.push_back(Line(std::string(kRegistryTextHeader) + "\n", kNoKey));
  return result;
}

// A linear scan; keyPaths_ may hold the same path more than once when a key appears again.
bool RegistryText::HasKey(std::string_view keyPath) const noexcept {
  for (const std::string& path : keyPaths_) {
    if (EqualIgnoringCase(path, keyPath)) return true;
  }
  return false;
}

bool RegistryText::AddKey(std::string_view keyPath) {
  if (keyPath.empty() || HasLineBreakOrNul(keyPath)) return false;
  // Without this, the new key line would be joined to an unterminated last line.
  EnsureLastLineEnded();
  // The registry editor sets every key off with a blank line; so does this.
  const std::string& last = entries_.back().Raw;
  // The last entry's text without its line end; only when it is not blank is a separating blank
  // line added.
  if (!TrimRightBlanks(std::string_view(last).substr(0, last.size() - LineEndOf(last).size()))
           .empty()) {
    entries_.push_back(Line(lineEnd_, entries_.back().Key));
  }
  keyPaths_.emplace_back(keyPath);
  const std::size_t key = keyPaths_.size() - 1;
  entries_.push_back(Line("[" + std::string(keyPath) + "]" + lineEnd_, key, true));
  // The blank line belongs to the new key and follows its key line, so SetDword inserts values
  // between them.
  entries_.push_back(Line(lineEnd_, key));
  return true;
}

std::size_t RegistryText::FindEntry(std::string_view keyPath,
                                    std::string_view name) const noexcept {
  // Walking backwards makes the last appearance win, across every section with a matching path.
  for (std::size_t i = entries_.size(); i > 0; --i) {
    const Entry& entry = entries_[i - 1];
    if (entry.IsValue && EqualIgnoringCase(entry.Name, name) &&
        EqualIgnoringCase(keyPaths_[entry.Key], keyPath)) {
      return i - 1;
    }
  }
  return kNoEntry;
}

const RegistryValue* RegistryText::FindValue(std::string_view keyPath,
                                             std::string_view name) const noexcept {
  const std::size_t index = FindEntry(keyPath, name);
  // A value marked "=-" counts as missing.
  if (index == kNoEntry || entries_[index].Removed) return nullptr;
  return &entries_[index].Value;
}

bool RegistryText::SetDword(std::string_view keyPath, std::string_view name, std::uint32_t value) {
  if (HasLineBreakOrNul(name)) return false;
  static constexpr char kHexDigits[] = "0123456789abcdef";
  // An empty name is the key's default value, written as @.
  std::string line = name.empty() ? std::string("@") : Quoted(name);
  line += "=dword:";
  // Always eight lowercase digits, e.g. 255 gives "000000ff", which Parse requires when it reads
  // the file back.
  for (int shift = 28; shift >= 0; shift -= 4) line += kHexDigits[(value >> shift) & 0xF];
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);

  if (const std::size_t index = FindEntry(keyPath, name); index != kNoEntry) {
    Entry& entry = entries_[index];
    // The whole raw text is replaced, so a multi-line hex value becomes one line; its old line end
    // is kept.
    entry.Raw = line + std::string(LineEndOf(entry.Raw));
    entry.Removed = false;
    entry.Value = {kRegDword, std::move(bytes)};
    return true;
  }

  // A new value goes to the last appearance of the key, after its values.
  std::size_t insertAt = kNoEntry;
  // Ends up after the last value that follows the last key line of that path; blank and comment
  // lines after that value stay after the new one.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (entry.IsKeyLine) {
      if (EqualIgnoringCase(keyPaths_[entry.Key], keyPath)) insertAt = i + 1;
    } else if (entry.IsValue && insertAt != kNoEntry && entry.Key == entries_[insertAt - 1].Key) {
      insertAt = i + 1;
    }
  }
  if (insertAt == kNoEntry) return false;
  Entry& before = entries_[insertAt - 1];
  // Needed when the entry before is the file's unterminated last line.
  if (LineEndOf(before.Raw).empty()) before.Raw += lineEnd_;
  Entry entry = Line(line + lineEnd_, before.Key);
  entry.IsValue = true;
  entry.Name = std::string(name);
  entry.Value = {kRegDword, std::move(bytes)};
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
  return true;
}

std::string RegistryText::ToText() const {
  std::string text;
  // Joining the raw texts reproduces the input exactly wherever nothing was changed.
  for (const Entry& entry : entries_) text += entry.Raw;
  return text;
}

RegistryText::Entry RegistryText::Line(std::string raw, std::size_t key, bool isKeyLine) {
  Entry entry;
  entry.Raw = std::move(raw);
  entry.Key = key;
  entry.IsKeyLine = isKeyLine;
  return entry;
}

void RegistryText::EnsureLastLineEnded() {
  std::string& raw = entries_.back().Raw;
  if (LineEndOf(raw).empty()) raw += lineEnd_;
}

}  // namespace lorvane::platform
