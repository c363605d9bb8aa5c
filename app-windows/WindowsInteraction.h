// The real message box, file dialog and shell of the Windows window.
#pragma once

#include "app/Interaction.h"

namespace lorvane::winapp {

// MessageBoxW with an OK button, owned by the program's active window.
class WindowsMessageBoxes final : public app::MessageBoxes {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override;
};

// The system's file-open dialog for one file: no title, no file-type
// filter, no default extension.
class WindowsFileChooser final : public app::FileChooser {
 public:
  std::optional<std::string> ChooseFile() override;
};

// The shell's "open" verb (platform/Shell.h).
class WindowsShell final : public app::DesktopShell {
 public:
  bool Open(const std::string& target) override;
};

}  // namespace lorvane::winapp
