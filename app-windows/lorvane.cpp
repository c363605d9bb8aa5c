// lorvane.exe: the Lorvane window on Windows.
#include <windows.h>

#include "app-windows/WindowsProgram.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return lorvane::winapp::RunLorvane(instance, showCommand);
}
