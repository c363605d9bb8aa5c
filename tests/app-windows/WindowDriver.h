// Driving the real lorvane.exe from another program, as a user's clicks and
// keys would, through window messages alone: the window's own process keeps
// everything it does.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lorvane::winapp {

using namespace std::chrono_literals;

// One entry of the window's menu, as the window describes it.
struct MenuLine {
  int Depth = 0;
  std::string Kind;  // "menu", "item" or "separator"
  std::string Caption;
  bool Checked = false;
  bool Enabled = true;
  int Id = 0;
  friend bool operator==(const MenuLine&, const MenuLine&) = default;
  friend std::ostream& operator<<(std::ostream& out, const MenuLine& line) {
    return out << "\n"
               << line.Depth << ' ' << line.Kind << " \"" << line.Caption << "\""
               << (line.Checked ? " checked" : "") << (line.Enabled ? "" : " disabled") << " #"
               << line.Id;
  }
};

// Waits until `condition` holds or `limit` has passed; true when it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s);

// A lorvane.exe started with `parameters`, found by its main window. Its
// destructor ends it if it still runs.
class RunningWindow {
 public:
  explicit RunningWindow(const std::vector<std::string>& parameters = {});
  ~RunningWindow();
  RunningWindow(const RunningWindow&) = delete;
  RunningWindow& operator=(const RunningWindow&) = delete;

  // The main window; null when none appeared.
  HWND Window() const noexcept { return window_; }
  HWND Control(int id) const;

  // A control's text, as WM_GETTEXT gives it, in UTF-8.
  std::string Text(HWND control) const;
  // Sets a control's text as WM_SETTEXT does.
  void SetText(HWND control, const std::string& text) const;
  // A click on the button `id`, as the button tells its window.
  void ClickButton(int id) const;
  // A menu command, as the menu tells the window.
  void ChooseMenuItem(int id) const;
  // The menu bar, as the window describes it when asked.
  std::vector<MenuLine> Menu() const;
  // Asks the window to close, as its close box does.
  void Close() const;

  // Waits for the program to end; its exit code, or nothing within `limit`.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds limit = 30s) const;

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// The stored options of the current user, by name: only those present.
std::vector<std::pair<std::string, DWORD>> StoredOptions();
// Removes the current user's options key.
void ForgetStoredOptions();

// Lets ".kml" files open with this test program while it lives: each target
// opened is noted in `recordPath`, one line each. Written through
// HKEY_CLASSES_ROOT, as Wine does not read the current user's own classes.
class RecordingViewer {
 public:
  explicit RecordingViewer(std::string recordPath);
  ~RecordingViewer();
  RecordingViewer(const RecordingViewer&) = delete;
  RecordingViewer& operator=(const RecordingViewer&) = delete;
  // The targets opened so far.
  std::vector<std::string> Opened() const;

 private:
  std::string recordPath_;
};

// The part of main() that serves as the recording viewer: true when the
// program was started as one (and has noted its target).
bool RunAsRecordingViewer(const std::vector<std::string>& parameters);

}  // namespace lorvane::winapp
