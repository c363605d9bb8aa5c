// Starts wx around the window tests: the tests run inside an active event
// loop, as the window's handlers expect, and any modal dialog or wx assertion
// that slips past the test's stand-ins fails the test instead of waiting for
// a user.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class TestApp final : public wxApp {
 public:
  bool OnInit() override {
    SetExitOnFrameDelete(false);
    return true;
  }
};

class FailOnModalDialog final : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    ADD_FAILURE() << "a modal dialog was shown: \"" << dialog->GetTitle().utf8_string() << "\"";
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
  ADD_FAILURE_AT(file.utf8_string().c_str(), line)
      << "wx assertion in " << function.utf8_string() << ": " << condition.utf8_string() << " "
      << message.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  // A test that forgot its own store must not reach the user's.
  ::setenv("LORVANE_REGISTRY_FILE", "/nonexistent/lorvane-window-tests/registry.reg", 1);

  wxApp::SetInstance(new TestApp());
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "the window tests need a display; run them under xvfb-run\n");
    return 1;
  }
  wxSetAssertHandler(FailOnAssert);
  delete wxLog::SetActiveTarget(new wxLogStderr());
  wxTheApp->CallOnInit();
  FailOnModalDialog modalHook;
  modalHook.Register();

  int result = 0;
  {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    result = RUN_ALL_TESTS();
  }
  modalHook.Unregister();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
