// Opening targets on Windows through the shell's "open" verb, which starts
// the program that the user's file associations name for the target.
#include "platform/Shell.h"

// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace lorvane::platform {

void OpenWithDesktop(const std::string& target) noexcept {
  // The handler of a file type may be a shell extension, which needs COM on
  // the calling thread; a thread that has it already (the window's) keeps it
  // as it is.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ::ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(com)) ::CoUninitialize();
}

}  // namespace lorvane::platform
