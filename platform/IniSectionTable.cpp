#include "platform/IniSectionTable.h"

#include <algorithm>
#include <limits>

namespace lorvane::platform::detail {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// FNV-1a over the lower-cased bytes.
std::uint64_t HashIgnoringCase(std::string_view name) noexcept {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

// A plain loop: find_first_of calls memchr on its set of two once for every
// byte it passes, which made it the most expensive part of reading a log.
std::size_t FindLineEnd(std::string_view text, std::size_t from) noexcept {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == '\r' || text[at] == '\n') return at;
  }
  return std::string_view::npos;
}

void IniSectionTable::Feed(std::string_view block) {
  std::size_t at = 0;
  if (offset_ == 0 && block.starts_with(kByteOrderMark)) {
    at = kByteOrderMark.size();
    lineStart_ = at;
  }
  if (crPending_ && !block.empty()) {
    // The CR of the last block and an LF here are one line end.
    crPending_ = false;
    at = block.front() == '\n' ? 1 : 0;
    EndLine(offset_ + at);
  }
  while (at < block.size()) {
    const std::size_t end = FindLineEnd(block, at);
    if (end == std::string_view::npos) {
      Take(block.substr(at));
      break;
    }
    Take(block.substr(at, end - at));
    std::size_t next = end + 1;
    if (block[end] == '\r') {
      if (next == block.size()) {
        crPending_ = true;
        break;
      }
      if (block[next] == '\n') ++next;
    }
    EndLine(offset_ + next);
    at = next;
  }
  offset_ += block.size();
}

void IniSectionTable::Finish() {
  crPending_ = false;
  EndLine(offset_);
  EndSection(offset_);
  open_.reset();
}

// A section line's name is known only at its end (it ends before the last
// ']'), so its first bytes are kept and its ']'s noted as it streams by;
// every other kind of line is known by its first non-blank byte.
void IniSectionTable::Take(std::string_view piece) {
  if (kind_ == LineKind::Blank) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    if (piece.empty()) return;
    if (piece.front() != '[') {
      kind_ = LineKind::Other;
      return;
    }
    kind_ = LineKind::Header;
    piece.remove_prefix(1);
  }
  if (kind_ != LineKind::Header) return;
  // The name's leading blanks are never part of it.
  if (headerLength_ == 0) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
  }
  if (header_.size() < kMaxSectionName) {
    header_.append(piece.substr(0, kMaxSectionName - header_.size()));
  }
  for (const char c : piece) {
    ++headerLength_;
    if (IsBlank(c)) continue;
    if (c == ']') headerNameEnd_ = headerNonBlankEnd_;
    headerNonBlankEnd_ = headerLength_;
  }
}

void IniSectionTable::EndLine(std::uint64_t nextLineStart) {
  if (kind_ == LineKind::Header) {
    // A '[' line without ']' is a line of no known form: it neither starts
    // nor ends a section.
    if (headerNameEnd_) {
      EndSection(lineStart_);
      if (*headerNameEnd_ <= header_.size()) {
        StartSection(std::string_view(header_).substr(0, *headerNameEnd_), nextLineStart);
      } else {
        open_.reset();
      }
    }
    header_.clear();
    headerLength_ = 0;
    headerNonBlankEnd_ = 0;
    headerNameEnd_.reset();
  }
  kind_ = LineKind::Blank;
  lineStart_ = nextLineStart;
}

// A repeated name opens no section, so its lines belong to none and are
// ignored with it.
void IniSectionTable::StartSection(std::string_view name, std::uint64_t begin) {
  open_.reset();
  if (!slots_.empty() && slots_[SlotOf(name)] != 0) return;
  // Slots count sections in 32 bits; a file would need far more memory than
  // any machine has before it got there, so further names are simply not
  // indexed.
  if (sections_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) return;
  if ((sections_.size() + 1) * 4 > slots_.size() * 3) GrowSlots();
  const std::size_t slot = SlotOf(name);
  sections_.push_back({names_.size(), {begin, begin}});
  names_.append(name);
  slots_[slot] = static_cast<std::uint32_t>(sections_.size());
  open_ = sections_.size() - 1;
}

void IniSectionTable::EndSection(std::uint64_t end) noexcept {
  if (open_) sections_[*open_].range.end = end;
}

std::string_view IniSectionTable::NameOf(std::size_t index) const noexcept {
  const std::size_t begin = static_cast<std::size_t>(sections_[index].nameOffset);
  const std::size_t end = index + 1 < sections_.size()
                              ? static_cast<std::size_t>(sections_[index + 1].nameOffset)
                              : names_.size();
  return std::string_view(names_).substr(begin, end - begin);
}

std::size_t IniSectionTable::SlotOf(std::string_view name) const noexcept {
  if (slots_.empty()) return 0;
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(HashIgnoringCase(name)) & mask;
  while (slots_[slot] != 0 && !EqualIgnoringCase(NameOf(slots_[slot] - 1), name)) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

void IniSectionTable::GrowSlots() {
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint32_t entry : old) {
    if (entry == 0) continue;
    std::size_t slot = static_cast<std::size_t>(HashIgnoringCase(NameOf(entry - 1))) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

std::optional<IniByteRange> IniSectionTable::Find(std::string_view name) const noexcept {
  if (slots_.empty()) return std::nullopt;
  const std::uint32_t entry = slots_[SlotOf(name)];
  if (entry == 0) return std::nullopt;
  return sections_[entry - 1].range;
}

}  // namespace lorvane::platform::detail
