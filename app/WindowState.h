// What the main window is doing, as one value, and every move between its
// states: which command runs, whether the window is to close, and what comes
// next when a command ends. Free of any toolkit, so that each window keeps
// one and asks it before it acts.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace lorvane::app {

// The delay between showing the window and converting the log of the
// command line.
inline constexpr int kAutoexecIntervalMs = 150;

// Thrown out of a conversion's progress report to stop the conversion. On
// purpose no std::exception: the conversion would report one of those as a
// failure of the log.
struct ConversionStopped {};

class WindowState {
 public:
  // The command that runs. A conversion of a dropped file runs inside the
  // drop that brought it; every other command runs alone.
  enum class Activity : std::uint8_t {
    Idle,
    ChoosingFile,    // the file dialog is open
    Dropping,        // dropped files are converted one by one, between two of them
    Converting,      // a conversion of the button or the command line
    ConvertingDrop,  // a conversion of a dropped file
  };

  // How far the window is on its way to close.
  enum class Closing : std::uint8_t {
    Open,
    Requested,  // closes once the running command has finished
    Stopping,   // as Requested, and a running conversion stops at once
    Ended,      // the window is going away: nothing starts any more
  };

  // What the window does once a command has finished.
  enum class NextStep : std::uint8_t { Nothing, EndProgram, ConvertQueuedDrops };

  Activity CurrentActivity() const noexcept { return activity_; }
  Closing CurrentClosing() const noexcept { return closing_; }

  bool Converting() const noexcept {
    return activity_ == Activity::Converting || activity_ == Activity::ConvertingDrop;
  }
  bool CommandRunning() const noexcept { return activity_ != Activity::Idle; }
  bool Ended() const noexcept { return closing_ == Closing::Ended; }
  bool CloseRequested() const noexcept {
    return closing_ == Closing::Requested || closing_ == Closing::Stopping;
  }
  // A running conversion is to stop at its next progress report.
  bool StopRequested() const noexcept { return closing_ == Closing::Stopping; }

  // A start with a log on the command line: it is converted once the window
  // is shown and no command runs.
  void ExpectCommandLineLog() noexcept { commandLineLogPending_ = true; }
  bool CommandLineLogPending() const noexcept { return commandLineLogPending_; }
  // True when the command-line log is to be converted now (the program ends
  // after it); false while another command runs: try again later.
  bool TakeCommandLineLog() noexcept;

  // A conversion begins: true from Idle or between two dropped files, unless
  // a conversion runs already or the window has ended.
  bool BeginConversion() noexcept;
  void EndConversion() noexcept;

  // The file dialog opens: true when no command runs and the window is open.
  bool BeginChoosingFile() noexcept;
  void EndChoosingFile() noexcept;

  // Files were dropped. Returns true when they are to be converted now (the
  // caller then converts them between BeginDrops and EndDrops); while a
  // command runs they are queued instead, and dropped altogether once the
  // window is to close.
  bool AcceptDrop(const std::vector<std::string>& items);
  void BeginDrops() noexcept;
  void EndDrops() noexcept;
  // The oldest queued drop, when the window is idle and open.
  std::optional<std::vector<std::string>> TakeQueuedDrop();

  // The window is asked to close (the close box, the menu): true when it is
  // to end now; otherwise it ends when the running command has finished.
  bool RequestClose() noexcept;
  // A close request from outside the window: a running conversion stops at
  // its next progress report. The window then closes as its close box does.
  void RequestStop() noexcept;
  // The window ends now: true once, when no command runs; while one runs the
  // end waits for it (as a close request). Drops still queued are forgotten.
  bool BeginEnding() noexcept;

  // What follows the end of a command.
  NextStep AfterCommand() const noexcept;

 private:
  Activity activity_ = Activity::Idle;
  Closing closing_ = Closing::Open;
  bool commandLineLogPending_ = false;
  // Drops that arrived while a command ran, converted one after another when
  // it has finished.
  std::deque<std::vector<std::string>> queuedDrops_;
};

}  // namespace lorvane::app
