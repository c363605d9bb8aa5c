// The real message box and file dialog, wx's, and the desktop shell of this
// system.
#pragma once

#include <wx/window.h>

#include "app/Interaction.h"

namespace lorvane::app {

// wxMessageBox with an OK button, owned by `parent`.
class WxMessageBoxes final : public MessageBoxes {
 public:
  explicit WxMessageBoxes(wxWindow* parent) : parent_(parent) {}
  void ShowMessage(const std::string& text, const std::string& caption) override;

 private:
  wxWindow* parent_;
};

// wxFileDialog for opening one file: no title, no file-type filter, no
// default extension.
class WxFileChooser final : public FileChooser {
 public:
  explicit WxFileChooser(wxWindow* parent) : parent_(parent) {}
  std::optional<std::string> ChooseFile() override;

 private:
  wxWindow* parent_;
};

// The desktop shell of this system (platform/Shell.h). While the opener
// decides, the window goes on handling its events.
class PlatformShell final : public DesktopShell {
 public:
  bool Open(const std::string& target) override;
};

}  // namespace lorvane::app
