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

// Printed for --help (or -h), without a display.
inline constexpr std::string_view kUsageText =
    "Usage: lorvane [LOG]\n"
    "       lorvane --help | --version\n"
    "\n"
    "Opens the Lorvane window, which turns the NMEA 0183 log of a GPS receiver, or the\n"
    "log of a navigation device (a path that contains .navi.log), into a KML document\n"
    "and opens it in Google Earth. With LOG, the window converts that log and ends.\n"
    "\n"
    "  --help, -h   print this help and exit\n"
    "  --version    print the program's name and version and exit\n"
    "\n"
    "To convert logs without a window, use lorvane-convert (see lorvane-convert --help).\n";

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
// --help and --version alone print their text and return 0 without a
// display.
int RunLorvane(int argc, char** argv);

}  // namespace lorvane::app
