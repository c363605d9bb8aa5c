// The thread that writes a section's overflow while the section fills its
// next buffer.
#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "kml/SpillStore.h"

namespace lorvane::kml::detail {

// One buffer at a time is in the writer's hands; the section waits for it
// only when it has filled the next one before the last was written.
class BackgroundSpill {
 public:
  // Takes a store made at once, so that a folder where no scratch file can
  // be made fails the append that needed it; throws
  // platform::ConversionError when the system gives no thread to write with.
  explicit BackgroundSpill(std::unique_ptr<SpillStore> store);
  ~BackgroundSpill();
  BackgroundSpill(const BackgroundSpill&) = delete;
  BackgroundSpill& operator=(const BackgroundSpill&) = delete;

  // Hands the bytes of `buffer` to the writer and gives back an empty buffer
  // that keeps its room. Throws the failure of an earlier write.
  void Write(std::string& buffer);

  // Writes `bytes` directly, after everything handed over before.
  void WriteNow(std::string_view bytes) { Drain().Append(bytes); }

  // The store once it holds every byte handed over; throws the failure of a
  // write.
  SpillStore& Drain();

 private:
  void ThrowFailure();
  void WriteLoop();

  std::unique_ptr<SpillStore> store_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string pending_;  // in the writer's hands while busy_
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread writer_;  // last: it starts once everything above exists
};

}  // namespace lorvane::kml::detail
