// The window's ways of reaching the user and the desktop, each behind a small
// interface: the real ones are wx's and the platform shell's, tests put
// recorders in their place.
#pragma once

#include <optional>
#include <string>

namespace lorvane::app {

// The modal message box with an OK button; returns when the user closed it.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

// The file-open dialog: the full path of the file the user chose, or nothing
// when the dialog was cancelled.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  virtual std::optional<std::string> ChooseFile() = 0;
};

// Opens a file, a folder or a web address with the desktop's default
// program; false when no program here takes it (or none could be started).
class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  virtual bool Open(const std::string& target) = 0;
};

}  // namespace lorvane::app
