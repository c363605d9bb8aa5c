#include "kml/KmlSection.h"

#include <system_error>

#include "kml/BufferRoom.h"
#include "kml/KmlDocument.h"
#include "platform/ConversionError.h"
#include "platform/OrderedWorker.h"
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

// A section's overflow handed on to the target that takes the section's
// bytes first.
class ForwardingStore final : public SpillStore {
 public:
  explicit ForwardingStore(KmlTarget& destination) : destination_(destination) {}

  void Append(std::string_view bytes) override { destination_.Append(bytes); }

  void CopyTo(std::string_view rest, KmlTarget& destination) override {
    if (&destination != &destination_) {
      throw platform::ConversionError("a section was copied where it had not gone on",
                                      platform::FileRole::Document);
    }
    destination.Append(rest);
  }

 private:
  KmlTarget& destination_;
};

}  // namespace

// The bytes that left the section's memory on their way to their store,
// written by a thread of their own while the section fills its next buffer.
// One buffer at a time is in the writer's hands: the section waits for it
// only when it has filled the next one before the last was written.
struct KmlSection::Spill {
  // Starts the writer at once, so that a system that gives no thread fails
  // the append that needed it.
  explicit Spill(std::unique_ptr<SpillStore> spillStore)
      : store(std::move(spillStore)),
        writer([this](std::string& bytes) { store->Append(bytes); }, 1) {
    try {
      writer.Start();
    } catch (const std::system_error& error) {
      throw platform::ConversionError(
          std::string("cannot start writing a scratch file: ") + error.what(),
          platform::FileRole::Document);
    }
  }

  // The store once it holds every byte handed over; throws the failure of a
  // write.
  SpillStore& Drained() {
    writer.Drain();
    return *store;
  }

  std::unique_ptr<SpillStore> store;
  platform::OrderedWorker<std::string> writer;  // last: it uses the store
};

KmlSection::KmlSection(bool trimmed, std::size_t memoryLimit)
    : KmlTarget(trimmed), memoryLimit_(memoryLimit) {}

KmlSection::~KmlSection() = default;

void KmlSection::Append(std::string_view bytes) {
  std::size_t needed = memory_.size() + bytes.size();
  if (needed > memoryLimit_) {
    if (!spill_) spill_ = std::make_unique<Spill>(MakeStore());
    spill_->writer.Hand(memory_);
    // A section that outgrew its memory once fills it again: the buffer it
    // got back takes the whole room at once.
    memory_.clear();
    memory_.reserve(memoryLimit_);
    if (bytes.size() > memoryLimit_) {
      spill_->Drained().Append(bytes);
      return;
    }
    needed = bytes.size();
  }
  detail::MakeRoom(memory_, needed, memoryLimit_);
  memory_.append(bytes);
}

void KmlSection::CopyTo(KmlTarget& destination) const {
  if (spill_) {
    spill_->Drained().CopyTo(memory_, destination);
  } else {
    destination.Append(memory_);
  }
}

void KmlSection::OfferPlacement(KmlDocument& document, PlacementGuess guess) {
  placementDocument_ = &document;
  placementGuess_ = std::move(guess);
}

std::unique_ptr<SpillStore> KmlSection::MakeStore() {
  if (spillDestination_ != nullptr) return std::make_unique<ForwardingStore>(*spillDestination_);
  if (placementDocument_ != nullptr && placementGuess_) {
    if (const std::optional<std::uint64_t> offset = placementGuess_()) {
      if (auto region = placementDocument_->PlaceRegion(*offset)) return region;
    }
  }
  return std::make_unique<ScratchStore>();
}

}  // namespace lorvane::kml
