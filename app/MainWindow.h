// The main window: the file field, the Convert button, the Options menu and
// the commands behind them.
#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Interaction.h"
#include "app/OptionMenu.h"
#include "app/ProgressThrottle.h"
#include "app/WindowState.h"
#include "nmea/ConversionProgress.h"
#include "options/ConversionOptions.h"
#include "placement/OutputPlacement.h"
#include "platform/RegistryKey.h"

namespace lorvane::app {

// Where the window reaches the user and the system: the message box, the
// file dialog, the desktop shell, the placement of documents and the options
// store. The application object passes in the real ones; tests, recorders.
// Each must outlive the window.
struct FormServices {
  MessageBoxes& Messages;
  FileChooser& Chooser;
  DesktopShell& Shell;
  const placement::PlacementSystem& Placement;
  platform::Registry& OptionsStore;
};

class TLorvaneForm final : public wxFrame {
 public:
  // Creates the window for a program started with `parameters` (the command
  // line without the program's name) and runs FormCreate; the caller shows
  // it. Sets LorvaneForm.
  TLorvaneForm(std::vector<std::string> parameters, const FormServices& services);
  ~TLorvaneForm() override;

  // Controls, named as in the window's design.
  wxStaticBitmap* headerPicture_ = nullptr;
  wxStaticText* ParseLabel = nullptr;
  wxTextCtrl* InfoMemo = nullptr;
  wxStaticText* LogfileLabel = nullptr;
  wxTextCtrl* GPSLogfileEdit = nullptr;
  wxButton* ConvertButton = nullptr;
  wxButton* SelectFileButton = nullptr;
  wxTimer AutoexecTimer;
  wxMenuBar* MainMenu = nullptr;
  wxMenu* optionsMenu_ = nullptr;
  wxMenu* helpMenu_ = nullptr;

  // Window steps.
  void FormCreate();
  void FormShow(wxShowEvent& event);
  void GPSLogfileEditChange(wxCommandEvent& event);
  void FormCloseQuery(wxCloseEvent& event);

  // Commands.
  void ConvertButtonClick();
  void ConversionProgress(const nmea::ProgressReport& report);
  void SelectFileButtonClick();
  void AutoexecTimerTimer(wxTimerEvent& event);
  void FileIsDropped(wxDropFilesEvent& event);
  void Homepage1Click();
  void WebSite1Click();
  void AboutLorvane1Click();
  void ExitLorvane1Click();
  void OptionItemClick(const OptionMenuItem& item);

  // A close request from outside the window (a termination, a hang-up, the
  // end of the session): closes as the close box does, but a running
  // conversion stops at its next progress report, without its document,
  // instead of being finished.
  void CloseOnStopRequest();

  // The options that the option items show and the conversions read.
  const options::ConversionOptions& Options() const { return options_; }
  // The command id of the option item named `name` in the design, or
  // wxID_NONE.
  int OptionItemId(std::string_view name) const;
  // True from FormCreate's start with a command-line log until the timer
  // fired.
  bool IsAutoexecTimerEnabled() const { return state_.CommandLineLogPending(); }
  // True while a conversion runs.
  bool IsConverting() const { return state_.Converting(); }
  // How often a conversion lets the window repaint (kProgressRepaintInterval
  // unless changed; zero repaints after every sentence).
  void SetProgressRepaintInterval(std::chrono::steady_clock::duration interval) {
    progressInterval_ = interval;
  }

 private:
  void CreateControls();
  void CreateMainMenu();
  void LayoutControls();
  void ShowOptionMarks();
  void ApplyConvertButtonRule();
  void AcceptDroppedFiles(wxWindow* window);
  std::string FieldText() const;

  void ConvertDroppedItems(const std::vector<std::string>& items);
  void ConvertQueuedDrops();
  void FinishCommand();
  void EndProgram();

  class ConversionScope;

  std::vector<std::string> parameters_;
  MessageBoxes& messages_;
  FileChooser& chooser_;
  DesktopShell& shell_;
  const placement::PlacementSystem& placement_;
  platform::Registry& optionsStore_;

  options::ConversionOptions options_;
  std::array<int, kOptionMenuItems.size()> optionItemIds_{};
  double scale_ = 1.0;

  WindowState state_;
  std::chrono::steady_clock::duration progressInterval_ = kProgressRepaintInterval;
  ProgressThrottle progressThrottle_{kProgressRepaintInterval};
};

// The one main window of the program while it exists, else nullptr.
extern TLorvaneForm* LorvaneForm;

}  // namespace lorvane::app
