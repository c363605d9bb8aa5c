#include "platform/IniFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace lorvane::platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

unsigned char LowerAscii(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Orders names byte by byte after lower-casing ASCII letters.
bool CaseInsensitiveLess(std::string_view a, std::string_view b) noexcept {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = LowerAscii(a[i]);
    const unsigned char y = LowerAscii(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole file, or nothing when it cannot be opened; a read error keeps
// what came before it.
std::vector<char> ReadAllBytes(const std::string& path) {
  std::vector<char> content;
  std::ifstream in(path, std::ios::binary);
  if (!in) return content;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!error) content.reserve(static_cast<std::size_t>(size));
  std::array<char, 64u << 10> block;
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    content.insert(content.end(), block.data(), block.data() + in.gcount());
  }
  return content;
}

}  // namespace

namespace detail {

std::size_t CaseInsensitiveHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the lower-cased bytes.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) {
    hash ^= LowerAscii(c);
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace detail

std::optional<std::string_view> IniSection::Find(std::string_view key) const noexcept {
  const auto found = std::lower_bound(
      values_.begin(), values_.end(), key,
      [](const detail::IniValue& v, std::string_view k) { return CaseInsensitiveLess(v.key, k); });
  if (found == values_.end() || !detail::CaseInsensitiveEqual{}(found->key, key)) {
    return std::nullopt;
  }
  return found->value;
}

IniFile IniFile::Load(const std::string& path) { return IniFile(ReadAllBytes(path)); }

IniFile IniFile::FromBytes(std::string_view bytes) {
  return IniFile(std::vector<char>(bytes.begin(), bytes.end()));
}

IniFile::IniFile(std::vector<char> content) : content_(std::move(content)) { Parse(); }

void IniFile::Parse() {
  std::string_view rest(content_.data(), content_.size());
  if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
  Range* open = nullptr;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      ParseLine(rest, open);
      break;
    }
    ParseLine(rest.substr(0, end), open);
    const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    rest.remove_prefix(end + (crlf ? 2 : 1));
  }
  FinishSection(open);
}

void IniFile::ParseLine(std::string_view line, Range*& open) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[') {
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return;
    FinishSection(open);
    const std::string_view name = TrimBlanks(line.substr(1, close - 1));
    const auto [section, added] =
        sections_.try_emplace(name, Range{values_.size(), values_.size()});
    open = added ? &section->second : nullptr;
    return;
  }
  if (open == nullptr) return;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view key = TrimBlanks(line.substr(0, equals));
  if (key.empty()) return;
  values_.push_back({key, TrimBlanks(line.substr(equals + 1))});
}

// Sorts the keys of the section that has just ended and keeps the first value
// of each key; its values are the last ones in `values_`.
void IniFile::FinishSection(Range* open) {
  if (open == nullptr) return;
  const auto begin = values_.begin() + static_cast<std::ptrdiff_t>(open->begin);
  std::stable_sort(begin, values_.end(), [](const detail::IniValue& a, const detail::IniValue& b) {
    return CaseInsensitiveLess(a.key, b.key);
  });
  const auto end =
      std::unique(begin, values_.end(), [](const detail::IniValue& a, const detail::IniValue& b) {
        return detail::CaseInsensitiveEqual{}(a.key, b.key);
      });
  values_.erase(end, values_.end());
  open->end = values_.size();
}

bool IniFile::HasSection(std::string_view section) const noexcept {
  return sections_.find(section) != sections_.end();
}

IniSection IniFile::Section(std::string_view section) const noexcept {
  const auto found = sections_.find(section);
  if (found == sections_.end()) return {};
  return IniSection(std::span<const detail::IniValue>(values_).subspan(
      found->second.begin, found->second.end - found->second.begin));
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const noexcept {
  return Section(section).Find(key);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  return std::string(Find(section, key).value_or(defaultValue));
}

}  // namespace lorvane::platform
