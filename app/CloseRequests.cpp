#include "app/CloseRequests.h"

#include <wx/app.h>

#include "app/MainWindow.h"
#include "platform/TemporaryFiles.h"

namespace lorvane::app {
namespace {

// On the window's thread.
void CloseForStopRequest() {
  if (LorvaneForm != nullptr) LorvaneForm->CloseOnStopRequest();
}

// Where the toolkit reports the end of the session, the system ends the
// program as soon as the report is handled: a running conversion would get
// no moment to stop, so its files go at once.
void OnSessionEnd(wxCloseEvent&) {
  CloseForStopRequest();
  platform::LiveTemporaryFiles().RemoveAll();
}

}  // namespace

OutsideCloseRequests::OutsideCloseRequests()
    : watcher_({platform::StopRequest::Terminate, platform::StopRequest::HangUp},
               [](platform::StopRequest) {
                 // Queued from the watcher's thread for the window's thread,
                 // which takes it when it next looks at its events; a running
                 // conversion lets it look a few dozen times a second.
                 wxTheApp->CallAfter([] { CloseForStopRequest(); });
               }) {
  wxTheApp->Bind(wxEVT_END_SESSION, OnSessionEnd);
}

OutsideCloseRequests::~OutsideCloseRequests() {
  if (wxTheApp != nullptr) wxTheApp->Unbind(wxEVT_END_SESSION, OnSessionEnd);
}

void TLorvaneForm::CloseOnStopRequest() {
  state_.RequestStop();
  Close();
}

}  // namespace lorvane::app
