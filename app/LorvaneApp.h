// The window program: the application object and the program's run.
#pragma once

#include <wx/app.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::app {

class OutsideCloseRequests;
struct DesktopServices;

// Printed when the window cannot be shown because no display can be opened.
inline constexpr std::string_view kNeedsDisplayMessage =
    "lorvane: the Lorvane window needs a graphical display, and none could be opened\n"
    "(is DISPLAY or WAYLAND_DISPLAY set?). To convert logs without a display, use the\n"
    "command-line converter instead, for example:\n"
    "  lorvane-convert my-drive.nmea\n";

// The application object: titled "Lorvane", it builds the services of the
// desktop (message box, file dialog, shell, placement, options store),
// creates the main window for the program's parameters with them and shows
// it.
class LorvaneApp final : public wxApp {
 public:
  explicit LorvaneApp(std::vector<std::string> parameters);
  ~LorvaneApp() override;
  bool OnInit() override;
  int OnExit() override;

 private:
  std::vector<std::string> parameters_;
  std::unique_ptr<DesktopServices> services_;
  std::unique_ptr<OutsideCloseRequests> closeRequests_;
};

// Runs the window program on its command line until the window is closed or
// the command-line log has been converted, and returns the exit code: 0, or
// 1 (with kNeedsDisplayMessage on stderr) when no display can be opened.
int RunLorvane(int argc, char** argv);

}  // namespace lorvane::app
