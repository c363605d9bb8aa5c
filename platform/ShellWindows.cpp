// Opening targets on Windows through the shell's "open" verb, which starts
// the program that the user's file associations name for the target.
#include "platform/Shell.h"
#include "platform/WideText.h"

// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace lorvane::platform {

OpenResult OpenWithDesktop(const std::string& target, std::chrono::milliseconds) noexcept {
  // The handler of a file type may be a shell extension, which needs COM on
  // the calling thread; a thread that has it already (the window's) keeps it
  // as it is.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // The shell answers at once; above 32 is success, anything else means that
  // no program takes the target (no association, a missing file).
  INT_PTR result = 0;
  try {
    result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
        nullptr, L"open", WideFromUtf8(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  } catch (...) {
    // No memory for the target's name: nothing opened it.
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return result > 32 ? OpenResult::Opened : OpenResult::Refused;
}

}  // namespace lorvane::platform
