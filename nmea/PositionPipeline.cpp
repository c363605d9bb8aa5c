#include "nmea/PositionPipeline.h"

#include <utility>

#include "nmea/MalformedText.h"

namespace lorvane::nmea {
namespace {

constexpr std::size_t kBatchSize = 256;
constexpr std::size_t kBatchCount = 4;

}  // namespace

PositionPipeline::PositionPipeline(PositionWriter write) : write_(std::move(write)) {}

PositionPipeline::~PositionPipeline() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void PositionPipeline::Add(const PositionRecord& record) {
  // Assigning into a kept record reuses the room of its texts. A batch gets
  // its records as it fills, so a short log makes only the few it needs.
  if (filled_ < filling_.size()) {
    filling_[filled_] = record;
  } else {
    filling_.push_back(record);
  }
  if (++filled_ < kBatchSize) return;
  std::unique_lock lock(mutex_);
  HandOver(lock);
}

void PositionPipeline::Finish() {
  if (!thread_.joinable()) {
    // Fewer positions than a batch: not worth a thread.
    if (const std::exception_ptr failure = WriteBatch(filling_, filled_)) {
      std::rethrow_exception(failure);
    }
    filled_ = 0;
    return;
  }
  std::unique_lock lock(mutex_);
  if (filled_ > 0) HandOver(lock);
  changed_.wait(lock, [this] { return ready_.empty() && !writing_; });
  if (failure_) std::rethrow_exception(failure_);
}

void PositionPipeline::HandOver(std::unique_lock<std::mutex>& lock) {
  // The writer starts with the first batch.
  if (!thread_.joinable()) thread_ = std::thread([this] { WriteLoop(); });
  // Room for a new batch: every batch but the one being filled may wait.
  changed_.wait(
      lock, [this] { return ready_.size() + (writing_ ? 1 : 0) + 1 < kBatchCount || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  ready_.emplace_back(std::move(filling_), filled_);
  if (spare_.empty()) {
    filling_ = Batch();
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
    const std::exception_ptr failure = failed ? nullptr : WriteBatch(batch, count);
    lock.lock();
    writing_ = false;
    spare_.push_back(std::move(batch));
    if (failure && !failure_) failure_ = failure;
    changed_.notify_all();
  }
}

std::exception_ptr PositionPipeline::WriteBatch(Batch& batch, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    try {
      PositionRecord& record = batch[i];
      AbsorbMalformedText([this, &record] { write_(record); });
    } catch (...) {
      return std::current_exception();
    }
  }
  return nullptr;
}

}  // namespace lorvane::nmea
