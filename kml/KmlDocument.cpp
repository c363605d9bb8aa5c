#include "kml/KmlDocument.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

#include "kml/BufferRoom.h"
#include "platform/ConversionError.h"

namespace lorvane::kml {

// A section's bytes written straight into their place in the document.
class DocumentRegion final : public SpillStore {
 public:
  DocumentRegion(KmlDocument& document, std::uint64_t offset) noexcept
      : document_(document), offset_(offset) {}

  void Append(std::string_view bytes) override {
    document_.file_.WriteAt(offset_ + length_, bytes);
    length_ += bytes.size();
  }

  void CopyTo(std::string_view rest, KmlTarget& destination) override {
    if (&destination != &document_) {
      throw std::logic_error("a section placed in a document is copied into another target");
    }
    Append(rest);
    document_.AdoptRegion(offset_, length_);
  }

 private:
  KmlDocument& document_;
  std::uint64_t offset_;
  std::uint64_t length_ = 0;
};

KmlDocument::KmlDocument(const std::string& targetPath) : KmlTarget(true), file_(targetPath) {}

void KmlDocument::Append(std::string_view bytes) {
  // While a placed region waits for the head in front of it, the head stays
  // in memory; it is a few hundred bytes.
  if (!regionPlaced_ && buffer_.size() + bytes.size() > kBufferSize) {
    Flush();
    if (bytes.size() > kBufferSize) {
      file_.WriteAt(written_, bytes);
      written_ += bytes.size();
      return;
    }
  }
  detail::MakeRoom(buffer_, buffer_.size() + bytes.size(), kBufferSize);
  buffer_.append(bytes);
}

void KmlDocument::Flush() {
  file_.WriteAt(written_, buffer_);
  written_ += buffer_.size();
  buffer_.clear();
}

void KmlDocument::AppendFile(const platform::ScratchFile& file) {
  if (regionPlaced_) {
    throw std::logic_error("a file is appended to a document while a region waits");
  }
  Flush();
  file_.WriteFrom(file);
  written_ = file_.Size();
}

std::unique_ptr<SpillStore> KmlDocument::PlaceRegion(std::uint64_t offset) {
  if (regionPlaced_ || written_ > 0 || offset < Size()) return nullptr;
  regionPlaced_ = true;
  regionOffset_ = offset;
  return std::make_unique<DocumentRegion>(*this, offset);
}

void KmlDocument::PadUpToRegion() {
  if (regionPlaced_ && Size() < regionOffset_) {
    buffer_.append(static_cast<std::size_t>(regionOffset_ - Size()), ' ');
  }
}

void KmlDocument::AdoptRegion(std::uint64_t offset, std::uint64_t length) {
  const std::uint64_t head = buffer_.size();
  if (head != offset) MoveBytes(offset, head, length);
  file_.WriteAt(0, buffer_);
  buffer_.clear();
  written_ = head + length;
  // A region moved towards the front leaves its old last bytes behind.
  if (file_.Size() > written_) file_.Resize(written_);
  regionPlaced_ = false;
}

void KmlDocument::MoveBytes(std::uint64_t from, std::uint64_t to, std::uint64_t length) {
  std::vector<char> block(kBufferSize);
  for (std::uint64_t done = 0; done < length;) {
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), length - done));
    // From the end that cannot overwrite bytes not yet moved: the first
    // bytes towards the front, the last ones towards the back.
    const std::uint64_t start = to < from ? done : length - done - count;
    for (std::size_t read = 0; read < count;) {
      const std::size_t got =
          file_.ReadAt(from + start + read, std::span<char>(block.data() + read, count - read));
      if (got == 0) {
        throw platform::ConversionError("cannot read back " + file_.TargetPath(),
                                        platform::FileRole::Document);
      }
      read += got;
    }
    file_.WriteAt(to + start, std::string_view(block.data(), count));
    done += count;
  }
}

const std::string& KmlDocument::Commit() {
  if (regionPlaced_) {
    throw std::logic_error("a document is committed while a region waits");
  }
  Flush();
  file_.Commit();
  return file_.TargetPath();
}

}  // namespace lorvane::kml
