#include "app/LorvaneApp.h"

#include <wx/init.h>
#include <wx/log.h>

#include <iostream>

#include "app/CloseRequests.h"
#include "app/FormDesign.h"
#include "app/MainWindow.h"
#include "app/WxInteraction.h"
#include "app/WxText.h"
#include "lorvane/WebAddresses.h"

namespace lorvane::app {

// The real services of the window, which live as long as the application.
struct DesktopServices {
  WxMessageBoxes Messages;
  WxFileChooser Chooser;
  PlatformShell Shell;
  platform::CurrentUserRegistry OptionsStore;

  FormServices ForForm() {
    return {Messages, Chooser, Shell, placement::SystemPlacement(), OptionsStore};
  }
};

LorvaneApp::LorvaneApp(std::vector<std::string> parameters) : parameters_(std::move(parameters)) {}

LorvaneApp::~LorvaneApp() = default;

bool LorvaneApp::OnInit() {
  // The base class would read the command line as wx options; its one
  // parameter is a log to convert.
  SetAppName("lorvane");
  SetAppDisplayName(ToWx(kApplicationTitle));
  services_ = std::make_unique<DesktopServices>();
  auto* form = new TLorvaneForm(parameters_, services_->ForForm());
  SetTopWindow(form);
  form->Show();
  // From here on a termination or hang-up closes the window as a close
  // request; before, the options are not loaded yet and nothing is lost.
  closeRequests_ = std::make_unique<OutsideCloseRequests>();
  return true;
}

int LorvaneApp::OnExit() {
  closeRequests_.reset();
  return wxApp::OnExit();
}

int RunLorvane(int argc, char** argv) {
  // The parameters as the user gave them, before the toolkit takes its own
  // options out of the command line.
  std::vector<std::string> parameters(argv + 1, argv + argc);
  // Answered without a display, as every program of the package does.
  if (parameters == std::vector<std::string>{"--version"}) {
    std::cout << "lorvane " << kProgramVersion << std::endl;
    return 0;
  }
  if (parameters == std::vector<std::string>{"--help"} ||
      parameters == std::vector<std::string>{"-h"}) {
    std::cout << kUsageText << std::flush;
    return 0;
  }
  wxApp::SetInstance(new LorvaneApp(std::move(parameters)));
  bool started = false;
  {
    // Without a display the toolkit complains in words of its own; ours say
    // what to use instead.
    wxLogNull quiet;
    started = wxEntryStart(argc, argv);
  }
  if (!started) {
    std::cerr << kNeedsDisplayMessage << std::flush;
    return 1;
  }
  int exitCode = 0;
  if (wxTheApp->CallOnInit()) exitCode = wxTheApp->OnRun();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return exitCode;
}

}  // namespace lorvane::app
