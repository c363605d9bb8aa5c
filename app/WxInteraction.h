// The real message box and file dialog, wx's, and the desktop shell of this
// system.
#pragma once

#include <wx/window.h>

#include "app/Interaction.h"

namespace lorvane::app {

// wxMessageBox with an OK button, owned by the program's main window.
class WxMessageBoxes final : public MessageBoxes {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override;
};

// wxFileDialog for opening one file: no title, no file-type filter, no
// default extension; owned by the program's main window.
class WxFileChooser final : public FileChooser {
 public:
  std::optional<std::string> ChooseFile() override;
};

// The desktop shell of this system (platform/Shell.h). While the opener
// decides, the window goes on handling its events.
class PlatformShell final : public DesktopShell {
 public:
  bool Open(const std::string& target) override;
};

}  // namespace lorvane::app
