#include "nmea/KmlSink.h"

#include <array>

namespace lorvane::nmea {
namespace {

bool IsBlankOrControl(char c) noexcept { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text) noexcept {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

KmlSection::KmlSection(bool trimmed, std::size_t memoryLimit)
    : KmlTarget(trimmed), memoryLimit_(memoryLimit) {}

KmlSection::~KmlSection() = default;

void KmlSection::Append(std::string_view bytes) {
  if (memory_.size() + bytes.size() > memoryLimit_) {
    if (!spill_) spill_ = std::make_unique<platform::ScratchFile>();
    spill_->Append(memory_);
    memory_.clear();
    if (bytes.size() > memoryLimit_) {
      spill_->Append(bytes);
      return;
    }
  }
  memory_.append(bytes);
}

void KmlSection::CopyTo(KmlTarget& destination) const {
  if (spill_) {
    std::array<char, 64u << 10> block;
    std::uint64_t offset = 0;
    while (offset < spill_->Size()) {
      const std::size_t count = spill_->ReadAt(offset, block);
      if (count == 0) break;
      destination.Append(std::string_view(block.data(), count));
      offset += count;
    }
  }
  destination.Append(memory_);
}

KmlDocument::KmlDocument(const std::string& targetPath)
    : KmlTarget(true), file_(targetPath) {
  buffer_.reserve(kBufferSize);
}

void KmlDocument::Append(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) {
    file_.Write(buffer_);
    buffer_.clear();
    if (bytes.size() > kBufferSize) {
      file_.Write(bytes);
      return;
    }
  }
  buffer_.append(bytes);
}

void KmlDocument::Commit() {
  file_.Write(buffer_);
  buffer_.clear();
  file_.Commit();
}

void WriteKmlLine(KmlTarget& target, std::string_view text) {
  if (target.Trimmed()) text = Trim(text);
  if (!text.empty()) target.Append(text);
}

}  // namespace lorvane::nmea
