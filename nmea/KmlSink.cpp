#include "nmea/KmlSink.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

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

// The scratch file of a section and the thread that writes into it. One
// buffer at a time is in its hands; the section waits for it only when it
// has filled the next one before the last was written.
class BackgroundSpill {
 public:
  // Creates the scratch file at once, so that a folder where none can be
  // made fails the append that needed it; throws ConversionError, also when
  // the system gives no thread to write with.
  BackgroundSpill() {
    try {
      writer_ = std::thread([this] { WriteLoop(); });
    } catch (const std::system_error& error) {
      throw ConversionError(std::string("cannot start writing a scratch file: ") + error.what());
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
  void WriteNow(std::string_view bytes) {
    Drain();
    file_.Append(bytes);
  }

  // The scratch file once it holds every byte handed over; throws the
  // failure of a write.
  const platform::ScratchFile& Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    ThrowFailure();
    return file_;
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
        file_.Append(pending_);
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

  platform::ScratchFile file_;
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
    if (!spill_) spill_ = std::make_unique<BackgroundSpill>();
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
  if (spill_) destination.AppendFile(spill_->Drain());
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

void KmlDocument::AppendFile(const platform::ScratchFile& file) {
  file_.Write(buffer_);
  buffer_.clear();
  file_.WriteFrom(file);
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
