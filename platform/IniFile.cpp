#include "platform/IniFile.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace lorvane::platform {

namespace detail {

// One "key=value" line, as views into the section's bytes.
struct IniValue {
  std::string_view key;
  std::string_view value;
};

struct IniSectionKeys {
  std::string text;
  // Sorted by key without regard to case, one value per key, so that a
  // lookup reads a few neighbouring records rather than chasing a node per
  // key.
  std::vector<IniValue> values;
};

}  // namespace detail

namespace {

using detail::IniValue;

// Large enough that the file is read with few system calls, small enough
// to cost nothing next to the document being written.
constexpr std::size_t kReadBlockSize = 64u << 10;

// Sections are mostly asked for in file order, so the bytes after the one
// read serve the next few dozen: one read per section cost more than parsing
// them. Small enough that asking in any order costs little.
constexpr std::size_t kWindowSize = 16u << 10;

// Lines of a section never start a section (the table cut the file there),
// so a line starting with '[' is one without ']', of no known form.
void ReadKeyLine(std::string_view line, std::vector<IniValue>& values) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() == ';' || line.front() == '[') return;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view key = TrimBlanks(line.substr(0, equals));
  if (key.empty()) return;
  values.push_back({key, TrimBlanks(line.substr(equals + 1))});
}

// The keys of a section's lines, the first value of each.
std::shared_ptr<const detail::IniSectionKeys> ReadKeys(std::string text) {
  auto keys = std::make_shared<detail::IniSectionKeys>();
  keys->text = std::move(text);
  // The views point into keys->text, which stays where it is from here on.
  std::string_view rest = keys->text;
  while (!rest.empty()) {
    const std::size_t end = detail::FindLineEnd(rest, 0);
    if (end == std::string_view::npos) {
      ReadKeyLine(rest, keys->values);
      break;
    }
    ReadKeyLine(rest.substr(0, end), keys->values);
    const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    rest.remove_prefix(end + (crlf ? 2 : 1));
  }
  std::vector<IniValue>& values = keys->values;
  std::stable_sort(values.begin(), values.end(), [](const IniValue& a, const IniValue& b) {
    return LessIgnoringCase(a.key, b.key);
  });
  values.erase(std::unique(values.begin(), values.end(),
                           [](const IniValue& a, const IniValue& b) {
                             return EqualIgnoringCase(a.key, b.key);
                           }),
               values.end());
  return keys;
}

// Up to `size` bytes of `file` from `offset` on; fewer at its end.
std::string ReadAt(std::ifstream& file, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(bytes.data(), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return bytes;
}

}  // namespace

std::optional<std::string_view> IniSection::Find(std::string_view key) const noexcept {
  if (!keys_) return std::nullopt;
  const std::vector<IniValue>& values = keys_->values;
  const auto found = std::lower_bound(
      values.begin(), values.end(), key,
      [](const IniValue& v, std::string_view k) { return LessIgnoringCase(v.key, k); });
  if (found == values.end() || !EqualIgnoringCase(found->key, key)) return std::nullopt;
  return found->value;
}

IniFile::IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;
IniFile::~IniFile() = default;

// A read error keeps the sections found before it.
IniFile IniFile::Load(const std::string& path) {
  IniFile ini;
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) return ini;
  std::vector<char> block(kReadBlockSize);
  while (*file) {
    file->read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize count = file->gcount();
    if (count <= 0) break;
    ini.table_.Feed(std::string_view(block.data(), static_cast<std::size_t>(count)));
  }
  ini.table_.Finish();
  ini.file_ = std::move(file);
  return ini;
}

IniFile IniFile::FromBytes(std::string_view bytes) {
  IniFile ini;
  ini.bytes_.assign(bytes);
  ini.table_.Feed(ini.bytes_);
  ini.table_.Finish();
  return ini;
}

// Bytes that can no longer be read (the file shrank) are missing from the
// text; its lines are read as far as they go.
std::string IniFile::ReadBytes(const detail::IniByteRange& range) const {
  const auto size = static_cast<std::size_t>(range.end - range.begin);
  if (!file_) return bytes_.substr(static_cast<std::size_t>(range.begin), size);
  if (range.begin < windowBegin_ || range.end > windowBegin_ + window_.size()) {
    if (size > kWindowSize) {
      window_.clear();
      return ReadAt(*file_, range.begin, size);
    }
    window_ = ReadAt(*file_, range.begin, kWindowSize);
    windowBegin_ = range.begin;
  }
  const auto begin = static_cast<std::size_t>(range.begin - windowBegin_);
  return window_.substr(std::min(begin, window_.size()), size);
}

bool IniFile::HasSection(std::string_view section) const noexcept {
  return table_.Find(section).has_value();
}

IniSection IniFile::Section(std::string_view section) const {
  const std::optional<detail::IniByteRange> range = table_.Find(section);
  if (!range) return {};
  if (keptBegin_ != range->begin) {
    kept_ = IniSection(ReadKeys(ReadBytes(*range)));
    keptBegin_ = range->begin;
  }
  return kept_;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  const IniSection keys = Section(section);
  const std::optional<std::string_view> value = keys.Find(key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const IniSection keys = Section(section);
  return std::string(keys.Find(key).value_or(defaultValue));
}

}  // namespace lorvane::platform
