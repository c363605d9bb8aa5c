// The main window on Windows, written against the Win32 API: the same
// window as the Linux one, built from the same form description, option
// table and state, and running the same conversion command; only the
// toolkit calls differ.
#pragma once

#include <windows.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/FormDesign.h"
#include "app/Interaction.h"
#include "app/OptionMenu.h"
#include "app/ProgressThrottle.h"
#include "app/WindowState.h"
#include "nmea/ConversionProgress.h"
#include "options/ConversionOptions.h"
#include "placement/OutputPlacement.h"
#include "platform/RegistryKey.h"

namespace lorvane::winapp {

// Where the window reaches the user and the system; each must outlive it.
struct FormServices {
  app::MessageBoxes& Messages;
  app::FileChooser& Chooser;
  app::DesktopShell& Shell;
  const placement::PlacementSystem& Placement;
  platform::Registry& OptionsStore;
};

// Posted to the window to convert the drops that waited for a command.
inline constexpr UINT kConvertQueuedDropsMessage = WM_APP + 1;

class TLorvaneForm {
 public:
  // Registers the window class, creates the window for a program started
  // with `parameters` and runs FormCreate; ShowForm shows it. Throws
  // std::runtime_error when Windows refuses the window.
  TLorvaneForm(HINSTANCE instance, std::vector<std::string> parameters,
               const FormServices& services);
  ~TLorvaneForm();
  TLorvaneForm(const TLorvaneForm&) = delete;
  TLorvaneForm& operator=(const TLorvaneForm&) = delete;

  // Shows the window, centred on its screen (FormShow).
  void ShowForm(int showCommand);

  // Hands a message to the window's keyboard handling (Tab, Enter, the
  // mnemonics); true when it took it.
  bool TakeDialogMessage(MSG& message);

  HWND Handle() const noexcept { return window_; }

  // Controls, named as in the window's design.
  HWND headerPicture_ = nullptr;
  HWND ParseLabel = nullptr;
  HWND InfoMemo = nullptr;
  HWND LogfileLabel = nullptr;
  HWND GPSLogfileEdit = nullptr;
  HWND ConvertButton = nullptr;
  HWND SelectFileButton = nullptr;
  HMENU MainMenu = nullptr;
  HMENU optionsMenu_ = nullptr;
  HMENU helpMenu_ = nullptr;

  // Window steps.
  void FormCreate();
  void GPSLogfileEditChange();
  void FormCloseQuery();

  // Commands.
  void ConvertButtonClick();
  void ConversionProgress(const nmea::ProgressReport& report);
  void SelectFileButtonClick();
  void AutoexecTimerTimer();
  void FileIsDropped(HDROP drop);
  void Homepage1Click();
  void WebSite1Click();
  void AboutLorvane1Click();
  void ExitLorvane1Click();
  void OptionItemClick(std::size_t index);

  // The end of the user's session: the options are saved, a running
  // conversion stops at its next progress report and its files go at once,
  // and the window closes.
  void QueryEndSession();
  void EndSession();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void HandleCommand(int id, int notification);

  void CreateControls();
  void CreateMainMenu();
  void ApplyScale(UINT dpi);
  void LayoutControls();
  void ShowOptionMarks();
  void SetOptionsMenuEnabled(bool enabled);
  void ApplyConvertButtonRule();
  std::string FieldText() const;
  void SetFieldText(const std::string& text);
  void DescribeMenuTo(HWND asker) const;
  void PumpMessages();

  void ConvertDroppedItems(const std::vector<std::string>& items);
  void ConvertQueuedDrops();
  void FinishCommand();
  void EndProgram();

  class ConversionScope;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  std::vector<std::string> parameters_;
  app::MessageBoxes& messages_;
  app::FileChooser& chooser_;
  app::DesktopShell& shell_;
  const placement::PlacementSystem& placement_;
  platform::Registry& optionsStore_;

  options::ConversionOptions options_;
  app::WindowState state_;
  double scale_ = 1.0;
  HFONT font_ = nullptr;
  HBITMAP headerBitmap_ = nullptr;
  HBRUSH headerBrush_ = nullptr;  // the header picture, behind its label
  UINT describeMenuMessage_ = 0;
  app::ProgressThrottle progressThrottle_{app::kProgressRepaintInterval};
};

}  // namespace lorvane::winapp
