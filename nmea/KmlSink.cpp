#include "nmea/KmlSink.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ConversionError.h"

namespace lorvane::nmea {
namespace {

bool IsBlankOrControl(char c) noexcept { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text) noexcept {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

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

// Where a section's overflow goes and the thread that writes it there. One
// buffer at a time is in its hands; the section waits for it only when it
// has filled the next one before the last was written.
class BackgroundSpill {
 public:
  // Takes a store made at once, so that a folder where no scratch file can
  // be made fails the append that needed it; throws ConversionError when the
  // system gives no thread to write with.
  explicit BackgroundSpill(std::unique_ptr<SpillStore> store) : store_(std::move(store)) {
    try {
      writer_ = std::thread([this] { WriteLoop(); });
    } catch (const std::system_error& error) {
      throw platform::ConversionError(std::string("cannot start writing a scratch file: ") + error.what());
    }
  }

  ~BackgroundSpill() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }

  BackgroundSpill(const BackgroundSpill&) = delete;
  BackgroundSpill& operator=(const BackgroundSpill&) = delete;

  // Hands the bytes of `buffer` to the writer and gives back an empty buffer
  // that keeps its room. Throws the failure of an earlier write.
  void Write(std::string& buffer) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    ThrowFailure();
    pending_.swap(buffer);
    buffer.clear();
    busy_ = true;
    lock.unlock();
    changed_.notify_all();
  }

  // Writes `bytes` directly, after everything handed over before.
  void WriteNow(std::string_view bytes) { Drain().Append(bytes); }

  // The store once it holds every byte handed over; throws the failure of a
  // write.
  SpillStore& Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    ThrowFailure();
    return *store_;
  }

 private:
  void ThrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

  void WriteLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return busy_ || stopping_; });
      if (!busy_) return;
      // The section does not touch `pending_` while it is busy.
      lock.unlock();
      std::exception_ptr failure;
      try {
        store_->Append(pending_);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      if (failure && !failure_) failure_ = failure;
      pending_.clear();
      busy_ = false;
      changed_.notify_all();
    }
  }

  std::unique_ptr<SpillStore> store_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string pending_;  // in the writer's hands while busy_
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread writer_;
};

KmlSection::KmlSection(bool trimmed, std::size_t memoryLimit)
    : KmlTarget(trimmed), memoryLimit_(memoryLimit) {}

KmlSection::~KmlSection() = default;

void KmlTarget::AppendFile(const platform::ScratchFile& file) {
  std::array<char, 64u << 10> block;
  std::uint64_t offset = 0;
  while (offset < file.Size()) {
    const std::size_t count = file.ReadAt(offset, block);
    if (count == 0) break;
    Append(std::string_view(block.data(), count));
    offset += count;
  }
}

void KmlSection::Append(std::string_view bytes) {
  std::size_t needed = memory_.size() + bytes.size();
  if (needed > memoryLimit_) {
    if (!spill_) spill_ = std::make_unique<BackgroundSpill>(MakeStore());
    spill_->Write(memory_);
    if (bytes.size() > memoryLimit_) {
      spill_->WriteNow(bytes);
      return;
    }
    needed = bytes.size();
  }
  if (needed > memory_.capacity()) {
    // The room of a whole default section at once: growing step by step
    // would copy the bytes again at every step and overshoot the limit by up
    // to half of it. Room that is never written takes no memory.
    memory_.reserve(std::min(memoryLimit_, std::max(needed, kDefaultMemoryLimit)));
  }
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

KmlDocument::KmlDocument(const std::string& targetPath)
    : KmlTarget(true), file_(targetPath) {
  buffer_.reserve(kBufferSize);
}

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
  return std::make_unique<DocumentRegion>(*this, offset);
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
      if (got == 0) throw platform::ConversionError("cannot read back " + file_.TargetPath());
      read += got;
    }
    file_.WriteAt(to + start, std::string_view(block.data(), count));
    done += count;
  }
}

void KmlDocument::Commit() {
  if (regionPlaced_) {
    throw std::logic_error("a document is committed while a region waits");
  }
  Flush();
  file_.Commit();
}

void WriteKmlLine(KmlTarget& target, std::string_view text) {
  if (target.Trimmed()) text = Trim(text);
  if (!text.empty()) target.Append(text);
}

}  // namespace lorvane::nmea
