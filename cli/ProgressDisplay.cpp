#include "cli/ProgressDisplay.h"

#include <chrono>

#include "cli/Interruption.h"
#include "cli/ProgressBar.h"

namespace lorvane::cli {
namespace {

// Often enough to look alive, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kRedrawInterval{100};

// A conversion reports after every sentence; storing every report would keep
// the cache line of the slot bouncing between the threads.
constexpr std::uint32_t kReportsPerUpdate = 1024;

// Cursor one line up, then clear that line.
constexpr std::string_view kLineUpAndClear = "\x1b[1A\x1b[2K";

}  // namespace

ProgressDisplay::ProgressDisplay(std::ostream* terminal, std::size_t columns, std::size_t slots)
    : terminal_(terminal),
      columns_(columns),
      slotCount_(slots),
      slots_(std::make_unique<Slot[]>(slots)) {
  if (terminal_ != nullptr) drawer_ = std::thread(&ProgressDisplay::DrawLoop, this);
}

ProgressDisplay::~ProgressDisplay() {
  if (terminal_ == nullptr) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  drawer_.join();
  std::lock_guard lock(mutex_);
  *terminal_ << EraseText() << std::flush;
}

nmea::ProgressCallback ProgressDisplay::Receiver(std::size_t slot) {
  if (terminal_ == nullptr || slot >= slotCount_) return {};
  Slot* target = &slots_[slot];
  nmea::ProgressCallback receiver([target](const nmea::ProgressReport& report) {
    target->positions.store(report.PositionCount(), std::memory_order_relaxed);
    target->percent.store(report.Percent(), std::memory_order_relaxed);
  });
  receiver.PassEvery(kReportsPerUpdate);
  return receiver;
}

void ProgressDisplay::Begin(std::size_t slot, const std::string& logPath) {
  if (terminal_ == nullptr || slot >= slotCount_) return;
  std::lock_guard lock(mutex_);
  slots_[slot].logPath = logPath;
  slots_[slot].shown = true;
  // At once, so that every log shows up, however quickly it converts.
  *terminal_ << EraseText() << DrawText() << std::flush;
}

void ProgressDisplay::End(std::size_t slot) {
  if (terminal_ == nullptr || slot >= slotCount_) return;
  std::lock_guard lock(mutex_);
  slots_[slot].shown = false;
}

void ProgressDisplay::Print(std::ostream& stream, std::string_view text) {
  const WholeOutput whole;
  if (terminal_ == nullptr) {
    stream << text << std::flush;
    return;
  }
  std::lock_guard lock(mutex_);
  // The bars leave first and come back after the text, each stream flushed
  // in between, so that the two streams interleave correctly on one screen.
  *terminal_ << EraseText() << std::flush;
  stream << text << std::flush;
  *terminal_ << DrawText() << std::flush;
}

void ProgressDisplay::DrawLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kRedrawInterval, [this] { return stopping_; });
    if (stopping_) break;
    *terminal_ << EraseText() << DrawText() << std::flush;
  }
}

std::string ProgressDisplay::EraseText() {
  std::string text;
  for (; drawnLines_ > 0; --drawnLines_) text += kLineUpAndClear;
  return text;
}

std::string ProgressDisplay::DrawText() {
  std::string text;
  for (std::size_t i = 0; i < slotCount_; ++i) {
    const Slot& slot = slots_[i];
    if (!slot.shown) continue;
    text += FormatProgressLine(slot.logPath, slot.positions.load(std::memory_order_relaxed),
                               slot.percent.load(std::memory_order_relaxed), columns_);
    text += '\n';
    ++drawnLines_;
  }
  return text;
}

}  // namespace lorvane::cli
