/*
 * Puts the Windows message box, file-open dialog and shell behind the app's interfaces; each
 * converts between the app's UTF-8 strings and the system's wide strings, and each dialog is owned
 * by the program's active window.
 */
#include "app-windows/WindowsInteraction.h"

#include <windows.h>

#include <commdlg.h>

#include "platform/Shell.h"
#include "platform/WideText.h"

namespace lorvane::winapp {
namespace {

// Room for the longest path that Windows knows.
constexpr DWORD kPathRoom = 32768;

}  // namespace

void WindowsMessageBoxes::ShowMessage(const std::string& text, const std::string& caption) {
  ::MessageBoxW(::GetActiveWindow(), platform::WideFromUtf8(text).c_str(),
                platform::WideFromUtf8(caption).c_str(), MB_OK);
}

std::optional<std::string> WindowsFileChooser::ChooseFile() {
  // Filled with nulls so that the path the dialog writes stays terminated; the resize below cuts
  // the string at that first null.
  std::wstring path(kPathRoom, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ::GetActiveWindow();
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathRoom;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  // Both a cancelled dialog and a failed one give no path.
  if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
  path.resize(path.find(L'\0'));
  return platform::Utf8FromWide(path);
}

bool WindowsShell::Open(const std::string& target) {
  // Any result other than Opened counts as not opened.
  return platform::OpenWithDesktop(target) == platform::OpenResult::Opened;
}

}  // namespace lorvane::winapp
