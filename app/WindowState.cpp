/*
 * Carries out WindowState's moves: each Begin call checks activity_ and closing_ and either takes
 * the step or refuses, and each End call undoes only the state its own Begin set. A dropped file's
 * conversion nests inside Dropping, so ending it returns to Dropping, not Idle. A close or a drop
 * that comes while a command runs is kept, as Requested or in the queue. AfterCommand turns it
 * into the next step once activity_ is Idle again.
 */
#include "app/WindowState.h"

#include <utility>

namespace lorvane::app {

bool WindowState::TakeCommandLineLog() noexcept {
  // A command that the user started in the first moments goes first.
  if (CommandRunning()) return false;
  commandLineLogPending_ = false;
  return true;
}

bool WindowState::BeginConversion() noexcept {
  // No conversion starts inside another (the progress reports let the
  // window handle its events), nor beside the file dialog.
  if (Ended()) return false;
  switch (activity_) {
    case Activity::Idle:
      activity_ = Activity::Converting;
      return true;
    case Activity::Dropping:
      activity_ = Activity::ConvertingDrop;
      return true;
    default:
      return false;
  }
}

void WindowState::EndConversion() noexcept {
  if (activity_ == Activity::ConvertingDrop) {
    activity_ = Activity::Dropping;
  } else if (activity_ == Activity::Converting) {
    activity_ = Activity::Idle;
  }
}

bool WindowState::BeginChoosingFile() noexcept {
  if (CommandRunning() || Ended()) return false;
  activity_ = Activity::ChoosingFile;
  return true;
}

void WindowState::EndChoosingFile() noexcept {
  if (activity_ == Activity::ChoosingFile) activity_ = Activity::Idle;
}

bool WindowState::AcceptDrop(const std::vector<std::string>& items) {
  if (Ended() || CloseRequested()) return false;
  if (CommandRunning()) {
    queuedDrops_.push_back(items);
    return false;
  }
  return true;
}

// Sets Dropping without a check, because its callers reach it only after AcceptDrop returned true
// or TakeQueuedDrop gave items, and both of those need Idle.
void WindowState::BeginDrops() noexcept { activity_ = Activity::Dropping; }

void WindowState::EndDrops() noexcept {
  if (activity_ == Activity::Dropping) activity_ = Activity::Idle;
}

std::optional<std::vector<std::string>> WindowState::TakeQueuedDrop() {
  if (CommandRunning() || Ended() || CloseRequested() || queuedDrops_.empty()) return std::nullopt;
  std::vector<std::string> items = std::move(queuedDrops_.front());
  queuedDrops_.pop_front();
  return items;
}

bool WindowState::RequestClose() noexcept {
  if (Ended()) return false;
  if (CommandRunning()) {
    // Only Open becomes Requested, so a Stopping set earlier is kept.
    if (closing_ == Closing::Open) closing_ = Closing::Requested;
    return false;
  }
  return true;
}

void WindowState::RequestStop() noexcept {
  if (!Ended()) closing_ = Closing::Stopping;
}

bool WindowState::BeginEnding() noexcept {
  if (Ended()) return false;
  if (CommandRunning()) {
    if (closing_ == Closing::Open) closing_ = Closing::Requested;
    return false;
  }
  closing_ = Closing::Ended;
  // With these cleared, no command-line log or queued drop is picked up after the end.
  commandLineLogPending_ = false;
  queuedDrops_.clear();
  return true;
}

WindowState::NextStep WindowState::AfterCommand() const noexcept {
  if (CommandRunning() || Ended()) return NextStep::Nothing;
  // A close request goes before queued drops, which stay unconverted.
  if (CloseRequested()) return NextStep::EndProgram;
  if (!queuedDrops_.empty()) return NextStep::ConvertQueuedDrops;
  return NextStep::Nothing;
}

}  // namespace lorvane::app
