#include "kml/KmlSection.h"

#include "kml/BackgroundSpill.h"
#include "kml/BufferRoom.h"
#include "kml/KmlDocument.h"
#include "platform/OutputFile.h"

namespace lorvane::kml {
namespace {

// A section's overflow in a scratch file, copied into the document at the end.
class ScratchStore final : public SpillStore {
 public:
  void Append(std::string_view bytes) override { file_.Append(bytes); }

  void CopyTo(std::string_view rest, KmlTarget& destination) override {
    destination.AppendFile(file_);
    destination.Append(rest);
  }

 private:
  platform::ScratchFile file_;
};

}  // namespace

KmlSection::KmlSection(bool trimmed, std::size_t memoryLimit)
    : KmlTarget(trimmed), memoryLimit_(memoryLimit) {}

KmlSection::~KmlSection() = default;

void KmlSection::Append(std::string_view bytes) {
  std::size_t needed = memory_.size() + bytes.size();
  if (needed > memoryLimit_) {
    if (!spill_) spill_ = std::make_unique<detail::BackgroundSpill>(MakeStore());
    spill_->Write(memory_);
    // A section that outgrew its memory once fills it again: the buffer it
    // got back takes the whole room at once.
    memory_.reserve(memoryLimit_);
    if (bytes.size() > memoryLimit_) {
      spill_->WriteNow(bytes);
      return;
    }
    needed = bytes.size();
  }
  detail::MakeRoom(memory_, needed, memoryLimit_);
  memory_.append(bytes);
}

void KmlSection::CopyTo(KmlTarget& destination) const {
  if (spill_) {
    spill_->Drain().CopyTo(memory_, destination);
  } else {
    destination.Append(memory_);
  }
}

void KmlSection::OfferPlacement(KmlDocument& document, PlacementGuess guess) {
  placementDocument_ = &document;
  placementGuess_ = std::move(guess);
}

std::unique_ptr<SpillStore> KmlSection::MakeStore() {
  if (placementDocument_ != nullptr && placementGuess_) {
    if (const std::optional<std::uint64_t> offset = placementGuess_()) {
      if (auto region = placementDocument_->PlaceRegion(*offset)) return region;
    }
  }
  return std::make_unique<ScratchStore>();
}

}  // namespace lorvane::kml
