#include "app-windows/WindowsProgram.h"

// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <exception>

#include "app-windows/HeaderPicture.h"
#include "app-windows/MainWindow.h"
#include "app-windows/WindowsInteraction.h"
#include "app/FormDesign.h"
#include "platform/RegistryKey.h"
#include "platform/WideText.h"

namespace lorvane::winapp {

int RunLorvane(HINSTANCE instance, int showCommand) {
  // The shell's handlers of file types may be COM objects; the visual
  // styles of the common controls come with the manifest.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  int exitCode = 0;
  {
    const PictureDecoder decoder;
    WindowsMessageBoxes messages;
    WindowsFileChooser chooser;
    WindowsShell shell;
    platform::CurrentUserRegistry optionsStore;
    const FormServices services{messages, chooser, shell, placement::SystemPlacement(),
                                optionsStore};
    try {
      TLorvaneForm form(instance, platform::WideCommandLineParameters(), services);
      form.ShowForm(showCommand);
      MSG message;
      while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.TakeDialogMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
    } catch (const std::exception& error) {
      ::MessageBoxW(nullptr, platform::WideFromUtf8(error.what()).c_str(),
                    platform::WideFromUtf8(app::kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
      exitCode = 1;
    }
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return exitCode;
}

}  // namespace lorvane::winapp
