#include "platform/IniLines.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/AsciiText.h"

namespace lorvane::platform::detail {
namespace {

// Large enough for few reads, small next to what a section may keep.
constexpr std::size_t kLineBlockSize = 64u << 10;

}  // namespace

IniSource::IniSource(std::unique_ptr<std::ifstream> file) : file_(std::move(file)) {}
IniSource::IniSource(std::string bytes) : bytes_(std::move(bytes)) {}
IniSource::~IniSource() = default;

std::string IniSource::Read(std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  bytes.resize(ReadInto(offset, bytes.data(), size));
  return bytes;
}

std::size_t IniSource::ReadInto(std::uint64_t offset, char* buffer, std::size_t size) {
  if (!file_) {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count =
        std::min<std::size_t>(size, bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }
  file_->clear();
  file_->seekg(static_cast<std::streamoff>(offset));
  file_->read(buffer, static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(std::max<std::streamsize>(file_->gcount(), 0));
}

std::optional<IniKeyLine> ParseKeyLine(std::string_view line) noexcept {
  line = TrimBlanks(line);
  // A line starting with '[' inside a section is one without ']' (the
  // table cut the file at every section line): of no known form.
  if (line.empty() || line.front() == ';' || line.front() == '[') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view key = TrimBlanks(line.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return IniKeyLine{key, TrimBlanks(line.substr(equals + 1))};
}

IniLineReader::IniLineReader(IniSource& source, IniByteRange range)
    : source_(source), blockStart_(range.begin), end_(range.end) {}

bool IniLineReader::Fill() {
  blockStart_ += size_;
  at_ = 0;
  size_ = 0;
  if (blockStart_ >= end_) return false;
  if (block_.empty()) block_.resize(kLineBlockSize);
  const auto wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), end_ - blockStart_));
  size_ = source_.ReadInto(blockStart_, block_.data(), wanted);
  // A file that shrank ends the range where it ends now.
  if (size_ == 0) end_ = blockStart_;
  return size_ > 0;
}

bool IniLineReader::Next(std::string_view& line, std::uint64_t& lineStart) {
  if (at_ == size_ && !Fill()) return false;
  lineStart = blockStart_ + at_;
  line_.clear();
  for (;;) {
    if (at_ == size_ && !Fill()) break;  // the range ends the last line
    const std::string_view rest(block_.data() + at_, size_ - at_);
    const std::size_t end = FindLineEnd(rest, 0);
    const std::size_t length = end == std::string_view::npos ? rest.size() : end;
    if (end != std::string_view::npos && line_.empty()) {
      // The whole line lies in this block (a block is smaller than the cut).
      line = rest.substr(0, length);
    } else {
      line_.append(rest.data(), std::min(length, kMaxKeptBytes - line_.size()));
      line = line_;
    }
    at_ += length;
    if (end == std::string_view::npos) continue;
    const bool cr = block_[at_] == '\r';
    ++at_;
    if (cr) {
      // The LF of a CRLF may begin the next block; a view into this one
      // must then survive the reading of it.
      if (at_ == size_ && line.data() != line_.data()) {
        line_.assign(line);
        line = line_;
      }
      if ((at_ < size_ || Fill()) && block_[at_] == '\n') ++at_;
    }
    return true;
  }
  line = line_;
  return true;
}

std::optional<std::string> FindKeyInLines(IniSource& source, IniByteRange range,
                                          std::string_view key) {
  IniLineReader lines(source, range);
  std::string_view line;
  std::uint64_t lineStart = 0;
  while (lines.Next(line, lineStart)) {
    const std::optional<IniKeyLine> parsed = ParseKeyLine(line);
    if (parsed && EqualIgnoringCase(parsed->key, key)) return std::string(parsed->value);
  }
  return std::nullopt;
}

}  // namespace lorvane::platform::detail
