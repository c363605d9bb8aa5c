#include "kml/BackgroundSpill.h"

#include <system_error>

#include "platform/ConversionError.h"

namespace lorvane::kml::detail {

BackgroundSpill::BackgroundSpill(std::unique_ptr<SpillStore> store) : store_(std::move(store)) {
  try {
    writer_ = std::thread([this] { WriteLoop(); });
  } catch (const std::system_error& error) {
    throw platform::ConversionError(
        std::string("cannot start writing a scratch file: ") + error.what(),
        platform::FileRole::Document);
  }
}

BackgroundSpill::~BackgroundSpill() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

void BackgroundSpill::Write(std::string& buffer) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  ThrowFailure();
  pending_.swap(buffer);
  buffer.clear();
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
}

SpillStore& BackgroundSpill::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  ThrowFailure();
  return *store_;
}

void BackgroundSpill::ThrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void BackgroundSpill::WriteLoop() {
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

}  // namespace lorvane::kml::detail
