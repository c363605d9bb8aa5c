#include "app/WxInteraction.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/WxText.h"
#include "platform/Shell.h"

namespace lorvane::app {

namespace {

// The window that a dialog belongs to: the main window while there is one.
wxWindow* DialogParent() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

}  // namespace

void WxMessageBoxes::ShowMessage(const std::string& text, const std::string& caption) {
  wxMessageBox(ToWx(text), ToWx(caption), wxOK, DialogParent());
}

std::optional<std::string> WxFileChooser::ChooseFile() {
  wxFileDialog dialog(DialogParent(), wxEmptyString, wxEmptyString, wxEmptyString,
                      wxFileSelectorDefaultWildcardStr, wxFD_OPEN);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return PathFromWx(dialog.GetPath());
}

bool PlatformShell::Open(const std::string& target) {
  std::future<platform::OpenResult> result =
      std::async(std::launch::async, [target] { return platform::OpenWithDesktop(target); });
  while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    if (wxTheApp != nullptr) wxTheApp->Yield(true);
  }
  return result.get() == platform::OpenResult::Opened;
}

}  // namespace lorvane::app
