#include "nmea/PositionPipeline.h"

#include <utility>

#include "nmea/MalformedText.h"

namespace lorvane::nmea {
namespace {

constexpr std::size_t kBatchSize = 256;
constexpr std::size_t kBatchCount = 4;

}  // namespace

PositionPipeline::PositionPipeline(PositionWriter write)
    : write_(std::move(write)), filling_(kBatchSize), thread_([this] { WriteLoop(); }) {}

PositionPipeline::~PositionPipeline() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void PositionPipeline::Add(const PositionRecord& record) {
  // Assigning into a kept record reuses the room of its texts.
  filling_[filled_++] = record;
  if (filled_ < filling_.size()) return;
  std::unique_lock lock(mutex_);
  HandOver(lock);
}

void PositionPipeline::Finish() {
  std::unique_lock lock(mutex_);
  if (filled_ > 0) HandOver(lock);
  changed_.wait(lock, [this] { return ready_.empty() && !writing_; });
  if (failure_) std::rethrow_exception(failure_);
}

void PositionPipeline::HandOver(std::unique_lock<std::mutex>& lock) {
  // Room for a new batch: every batch but the one being filled may wait.
  changed_.wait(
      lock, [this] { return ready_.size() + (writing_ ? 1 : 0) + 1 < kBatchCount || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  ready_.emplace_back(std::move(filling_), filled_);
  if (spare_.empty()) {
    filling_ = Batch(kBatchSize);
  } else {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
  }
  filled_ = 0;
  changed_.notify_all();
}

void PositionPipeline::WriteLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !ready_.empty() || stopping_; });
    if (stopping_) return;
    auto [batch, count] = std::move(ready_.front());
    ready_.pop_front();
    writing_ = true;
    // After a failure of the files the batches left are only taken back.
    const bool failed = failure_ != nullptr;
    lock.unlock();
    std::exception_ptr failure;
    for (std::size_t i = 0; i < count && !failure && !failed; ++i) {
      try {
        PositionRecord& record = batch[i];
        AbsorbMalformedText([this, &record] { write_(record); });
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    writing_ = false;
    spare_.push_back(std::move(batch));
    if (failure && !failure_) failure_ = failure;
    changed_.notify_all();
  }
}

}  // namespace lorvane::nmea
