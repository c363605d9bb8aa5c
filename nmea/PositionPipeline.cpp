#include "nmea/PositionPipeline.h"

#include <utility>

#include "nmea/ConversionRun.h"
#include "nmea/PositionPlacemark.h"
#include "platform/ConversionError.h"

namespace lorvane::nmea {
namespace {

constexpr std::size_t kBatchSize = 64;

}  // namespace

PositionPipeline::PositionPipeline(ConversionRun& writer)
    : writer_(writer),
      filling_(kBatchSize),
      writing_(kBatchSize),
      thread_([this] { WriteLoop(); }) {}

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
  changed_.wait(lock, [this] { return !busy_; });
  if (failure_) std::rethrow_exception(failure_);
}

void PositionPipeline::HandOver(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
  if (failure_) std::rethrow_exception(failure_);
  filling_.swap(writing_);
  toWrite_ = filled_;
  filled_ = 0;
  busy_ = true;
  changed_.notify_all();
}

void PositionPipeline::WriteLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (stopping_) return;
    // The reading side does not touch `writing_` while it is busy.
    lock.unlock();
    std::exception_ptr failure;
    for (std::size_t i = 0; i < toWrite_ && !failure; ++i) {
      // A copy into the writer's record, which keeps the room of its texts.
      writer_.Record = writing_[i];
      try {
        WritePositionPlacemark(writer_);
      } catch (const ConversionError&) {
        failure = std::current_exception();
      } catch (const std::exception&) {
        // As in the reading thread: a position that fails is dropped.
      }
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    busy_ = false;
    changed_.notify_all();
  }
}

void HandOverPosition(ConversionRun& run) {
  if (run.Pipeline == nullptr) {
    run.Record.LogBytesRead = run.LogBytesRead;
    WritePositionPlacemark(run);
    return;
  }
  run.Record.LogBytesRead = run.LogBytesRead;
  run.Pipeline->Add(run.Record);
  ++run.PositionCount;
}

}  // namespace lorvane::nmea
