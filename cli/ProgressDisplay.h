// The progress bars of the logs being converted, drawn on a terminal below
// the result lines and redrawn a few times a second.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "nmea/ConversionProgress.h"

namespace lorvane::cli {

class ProgressDisplay {
 public:
  // Draws on `terminal` (standard error on a terminal), `columns` wide, for
  // `slots` logs, one slot per log. Without a terminal it draws nothing, its
  // receivers are empty (the conversions then skip reporting altogether) and
  // Print only writes.
  ProgressDisplay(std::ostream* terminal, std::size_t columns, std::size_t slots);
  // Stops drawing and takes the bars off the screen.
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  bool Drawing() const noexcept { return terminal_ != nullptr; }

  // The progress receiver of a slot's conversion. It only stores the latest
  // count and share, and that only every so many sentences: drawing is the
  // display's own business. May be called from any thread.
  nmea::ProgressCallback Receiver(std::size_t slot);

  // Shows the slot's bar from now on, named after `logPath`, drawn at once.
  void Begin(std::size_t slot, const std::string& logPath);
  // Takes the slot's bar away.
  void End(std::size_t slot);

  // Writes `text` to `stream` and flushes it, with the bars moved out of its
  // way and drawn again below it.
  void Print(std::ostream& stream, std::string_view text);

 private:
  struct Slot {
    std::atomic<std::int32_t> positions{0};
    std::atomic<std::int64_t> percent{0};
    bool shown = false;   // guarded by mutex_
    std::string logPath;  // guarded by mutex_
  };

  void DrawLoop();
  // Both with mutex_ held.
  std::string EraseText();
  std::string DrawText();

  std::ostream* terminal_;
  std::size_t columns_;
  std::size_t slotCount_;
  std::unique_ptr<Slot[]> slots_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;       // guarded by mutex_
  std::size_t drawnLines_ = 0;  // guarded by mutex_
  std::thread drawer_;
};

}  // namespace lorvane::cli
