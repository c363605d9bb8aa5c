// The commands of the main window: converting the log in the file field (by
// the button, the command line or a drop), choosing a file, the home page and
// leaving the program.
#include <wx/app.h>
#include <wx/cursor.h>

#include "app/AboutText.h"
#include "app/CloseRequests.h"
#include "app/ConversionCommand.h"
#include "app/FormDesign.h"
#include "app/MainWindow.h"
#include "app/StartFiles.h"
#include "app/WebSiteText.h"
#include "app/WxText.h"
#include "lorvane/WebAddresses.h"
#include "platform/FileSystem.h"

namespace lorvane::app {
namespace {

// The Options menu's place in the menu bar.
constexpr std::size_t kOptionsMenuIndex = 0;

}  // namespace

// Steps 1 to 3 of a conversion when it starts and the end step when it ends,
// however it ends. While it lasts the file field and "..." are locked too, so
// that the running conversion keeps its log path in the field and no second
// one can start inside it.
class TLorvaneForm::ConversionScope {
 public:
  explicit ConversionScope(TLorvaneForm& form) : form_(form) {
    form_.ConvertButton->Disable();
    form_.MainMenu->EnableTop(kOptionsMenuIndex, false);
    form_.SetCursor(wxCursor(wxCURSOR_WAIT));
    form_.GPSLogfileEdit->SetEditable(false);
    form_.SelectFileButton->Disable();
    form_.progressThrottle_ = ProgressThrottle(form_.progressInterval_);
  }
  ~ConversionScope() {
    form_.ConvertButton->SetLabel(ToWx(kConvertCaption));
    form_.SetCursor(wxNullCursor);
    form_.ConvertButton->Enable();
    form_.MainMenu->EnableTop(kOptionsMenuIndex, true);
    form_.GPSLogfileEdit->SetEditable(true);
    form_.SelectFileButton->Enable();
    form_.state_.EndConversion();
  }
  ConversionScope(const ConversionScope&) = delete;
  ConversionScope& operator=(const ConversionScope&) = delete;

 private:
  TLorvaneForm& form_;
};

void TLorvaneForm::ConvertButtonClick() {
  if (!state_.BeginConversion()) return;
  {
    ConversionScope scope(*this);
    nmea::ProgressCallback progress(
        [this](const nmea::ProgressReport& report) { ConversionProgress(report); });
    // Between repaints only every so many reports reach the window: they
    // come once per sentence, and each one costs the conversion a call.
    if (progressInterval_ > std::chrono::steady_clock::duration::zero()) {
      progress.PassEvery(kReportsPerRepaintCheck);
    }
    try {
      ConvertAndOpen(FieldText(), options_, progress, placement_, messages_, shell_,
                     std::string(kApplicationTitle));
    } catch (const ConversionStopped&) {
      // The close request that stopped it ends the program below.
    }
  }
  FinishCommand();
}

void TLorvaneForm::ConversionProgress(const nmea::ProgressReport& report) {
  // Reported after every sentence; a repaint that often would slow a long
  // log down many times over, so the text is made only when it is shown.
  if (!progressThrottle_.Due()) return;
  ConvertButton->SetLabel(ToWx(report.Text()));
  wxTheApp->Yield(true);
  if (state_.StopRequested()) throw ConversionStopped();
}

void TLorvaneForm::SelectFileButtonClick() {
  if (!state_.BeginChoosingFile()) return;
  const std::optional<std::string> chosen = chooser_.ChooseFile();
  state_.EndChoosingFile();
  if (chosen) GPSLogfileEdit->SetValue(PathToWx(*chosen));
  ApplyConvertButtonRule();
  FinishCommand();
}

void TLorvaneForm::AutoexecTimerTimer(wxTimerEvent&) {
  if (!state_.TakeCommandLineLog()) {
    AutoexecTimer.StartOnce(kAutoexecIntervalMs);
    return;
  }
  AutoexecTimer.Stop();
  ConvertButtonClick();
  // Ends without the close query: a conversion from the command line leaves
  // the stored options alone.
  EndProgram();
}

void TLorvaneForm::FileIsDropped(wxDropFilesEvent& event) {
  std::vector<std::string> items;
  const wxString* files = event.GetFiles();
  for (int index = 0; index < event.GetNumberOfFiles(); ++index) {
    items.push_back(PathFromWx(files[index]));
  }
  if (state_.AcceptDrop(items)) ConvertDroppedItems(items);
}

void TLorvaneForm::ConvertDroppedItems(const std::vector<std::string>& items) {
  state_.BeginDrops();
  if (items.size() > 1) {
    messages_.ShowMessage(std::string(kMultipleFilesDroppedMessage),
                          std::string(kApplicationTitle));
  }
  // Each item is looked at only when the one before it has been converted.
  for (const std::string& item : items) {
    if (state_.CloseRequested()) break;
    if (!platform::RegularFileExists(item)) continue;
    GPSLogfileEdit->SetValue(PathToWx(item));
    ConvertButtonClick();
  }
  state_.EndDrops();
  FinishCommand();
}

void TLorvaneForm::FinishCommand() {
  switch (state_.AfterCommand()) {
    case WindowState::NextStep::EndProgram:
      EndProgram();
      break;
    case WindowState::NextStep::ConvertQueuedDrops:
      CallAfter(&TLorvaneForm::ConvertQueuedDrops);
      break;
    case WindowState::NextStep::Nothing:
      break;
  }
}

void TLorvaneForm::ConvertQueuedDrops() {
  if (const std::optional<std::vector<std::string>> items = state_.TakeQueuedDrop()) {
    ConvertDroppedItems(*items);
  }
}

void TLorvaneForm::Homepage1Click() { shell_.Open(std::string(kHomepageUrl)); }

void TLorvaneForm::WebSite1Click() {
  messages_.ShowMessage(WebSiteText(), std::string(kApplicationTitle));
}

void TLorvaneForm::AboutLorvane1Click() {
  messages_.ShowMessage(AboutText(), std::string(kApplicationTitle));
}

void TLorvaneForm::ExitLorvane1Click() { Close(); }

}  // namespace lorvane::app
