#include "platform/IniFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

#include "platform/IniLines.h"

namespace lorvane::platform {

namespace detail {

// One "key=value" line, as views into the section's bytes.
struct IniValue {
  std::string_view key;
  std::string_view value;
};

// The keys of a long section that are not kept, each looked for in its
// lines when first asked for.
class IniSectionRest {
 public:
  IniSectionRest(std::shared_ptr<IniSource> source, IniByteRange range)
      : source_(std::move(source)), range_(range) {}

  std::optional<std::string_view> Find(std::string_view key) {
    auto found = answers_.find(key);
    if (found == answers_.end()) {
      found = answers_.emplace(std::string(key), FindKeyInLines(*source_, range_, key)).first;
    }
    if (!found->second) return std::nullopt;
    return *found->second;
  }

 private:
  struct LessIgnoringCaseOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
      return LessIgnoringCase(a, b);
    }
  };

  std::shared_ptr<IniSource> source_;
  IniByteRange range_;
  std::map<std::string, std::optional<std::string>, LessIgnoringCaseOrder> answers_;
};

struct IniSectionKeys {
  std::string text;
  // Sorted by key without regard to case, one value per key, so that a
  // lookup reads a few neighbouring records rather than chasing a node per
  // key.
  std::vector<IniValue> values;
  // The lines that follow those kept in `text`, for a long section.
  std::unique_ptr<IniSectionRest> rest;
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

void ReadKeyLine(std::string_view line, std::vector<IniValue>& values) {
  if (const auto parsed = detail::ParseKeyLine(line))
    values.push_back({parsed->key, parsed->value});
}

// The keys of a section's lines, the first value of each.
std::shared_ptr<detail::IniSectionKeys> ReadKeys(std::string text) {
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

}  // namespace

std::optional<std::string_view> IniSection::Find(std::string_view key) const {
  if (!keys_) return std::nullopt;
  const std::vector<IniValue>& values = keys_->values;
  const auto found = std::lower_bound(
      values.begin(), values.end(), key,
      [](const IniValue& v, std::string_view k) { return LessIgnoringCase(v.key, k); });
  if (found != values.end() && EqualIgnoringCase(found->key, key)) return found->value;
  // The first value of a key kept is the first of the section: the rest only
  // holds keys that the kept lines lack.
  if (keys_->rest) return keys_->rest->Find(key);
  return std::nullopt;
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
  ini.source_ = std::make_shared<detail::IniSource>(std::move(file));
  return ini;
}

IniFile IniFile::FromBytes(std::string_view bytes) {
  IniFile ini;
  ini.source_ = std::make_shared<detail::IniSource>(std::string(bytes));
  ini.table_.Feed(ini.source_->Bytes());
  ini.table_.Finish();
  return ini;
}

// Bytes that can no longer be read (the file shrank) are missing from the
// text; its lines are read as far as they go.
std::string IniFile::ReadBytes(const detail::IniByteRange& range) const {
  const auto size = static_cast<std::size_t>(range.end - range.begin);
  if (source_->InMemory()) return source_->Read(range.begin, size);
  if (range.begin < windowBegin_ || range.end > windowBegin_ + window_.size()) {
    if (size > kWindowSize) {
      window_.clear();
      return source_->Read(range.begin, size);
    }
    window_ = source_->Read(range.begin, kWindowSize);
    windowBegin_ = range.begin;
  }
  const auto begin = static_cast<std::size_t>(range.begin - windowBegin_);
  return window_.substr(std::min(begin, window_.size()), size);
}

// The key lines up to kMaxKeptBytes are kept, the rest of the lines looked
// through when asked.
IniSection IniFile::ReadLongSection(const detail::IniByteRange& range) const {
  detail::IniLineReader lines(*source_, range);
  std::string kept;
  std::uint64_t restBegin = range.end;
  std::string_view line;
  std::uint64_t lineStart = 0;
  while (lines.Next(line, lineStart)) {
    if (!detail::ParseKeyLine(line)) continue;
    if (kept.size() + line.size() + 1 > detail::kMaxKeptBytes) {
      restBegin = lineStart;
      break;
    }
    kept.append(line);
    kept.push_back('\n');
  }
  std::shared_ptr<detail::IniSectionKeys> keys = ReadKeys(std::move(kept));
  if (restBegin < range.end) {
    keys->rest = std::make_unique<detail::IniSectionRest>(
        source_, detail::IniByteRange{restBegin, range.end});
  }
  return IniSection(std::move(keys));
}

bool IniFile::HasSection(std::string_view section) const noexcept {
  return table_.Find(section).has_value();
}

IniSection IniFile::Section(std::string_view section) const {
  const std::optional<detail::IniByteRange> range = table_.Find(section);
  if (!range) return {};
  if (keptBegin_ != range->begin) {
    kept_ = range->end - range->begin > detail::kMaxKeptBytes
                ? ReadLongSection(*range)
                : IniSection(ReadKeys(ReadBytes(*range)));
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
