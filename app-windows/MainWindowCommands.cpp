// The commands of the main window on Windows: converting the log in the file
// field (by the button, the command line or a drop), choosing a file, the
// home page, the about box and leaving the program.
// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <shellapi.h>

#include "app-windows/MainWindow.h"
#include "app-windows/WindowProtocol.h"
#include "app/AboutText.h"
#include "app/ConversionCommand.h"
#include "app/StartFiles.h"
#include "app/WebSiteText.h"
#include "lorvane/WebAddresses.h"
#include "platform/FileSystem.h"
#include "platform/WideText.h"

namespace lorvane::winapp {
using app::ConversionStopped;

// Steps 1 to 3 of a conversion when it starts and the end step when it ends,
// however it ends. While it lasts the file field and "..." are locked too, so
// that the running conversion keeps its log path in the field and no second
// one can start inside it.
class TLorvaneForm::ConversionScope {
 public:
  explicit ConversionScope(TLorvaneForm& form) : form_(form) {
    ::EnableWindow(form_.ConvertButton, FALSE);
    form_.SetOptionsMenuEnabled(false);
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
    ::SendMessageW(form_.GPSLogfileEdit, EM_SETREADONLY, TRUE, 0);
    ::EnableWindow(form_.SelectFileButton, FALSE);
    form_.progressThrottle_ = app::ProgressThrottle(app::kProgressRepaintInterval);
  }
  ~ConversionScope() {
    ::SetWindowTextW(form_.ConvertButton, platform::WideFromUtf8(app::kConvertCaption).c_str());
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // IDC_ARROW
    ::EnableWindow(form_.ConvertButton, TRUE);
    form_.SetOptionsMenuEnabled(true);
    ::SendMessageW(form_.GPSLogfileEdit, EM_SETREADONLY, FALSE, 0);
    ::EnableWindow(form_.SelectFileButton, TRUE);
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
    progress.PassEvery(app::kReportsPerRepaintCheck);
    try {
      app::ConvertAndOpen(FieldText(), options_, progress, placement_, messages_, shell_,
                          std::string(app::kApplicationTitle));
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
  ::SetWindowTextW(ConvertButton, platform::WideFromUtf8(report.Text()).c_str());
  PumpMessages();
  if (state_.StopRequested()) throw ConversionStopped();
}

void TLorvaneForm::PumpMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the program's own loop, once the command has returned.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (TakeDialogMessage(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void TLorvaneForm::SelectFileButtonClick() {
  if (!state_.BeginChoosingFile()) return;
  const std::optional<std::string> chosen = chooser_.ChooseFile();
  state_.EndChoosingFile();
  if (chosen) SetFieldText(*chosen);
  ApplyConvertButtonRule();
  FinishCommand();
}

void TLorvaneForm::AutoexecTimerTimer() {
  if (!state_.TakeCommandLineLog()) return;  // the timer fires again
  ::KillTimer(window_, kAutoexecTimerId);
  ConvertButtonClick();
  // Ends without the close query: a conversion from the command line leaves
  // the stored options alone.
  EndProgram();
}

void TLorvaneForm::FileIsDropped(HDROP drop) {
  std::vector<std::string> items;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    const UINT copied = ::DragQueryFileW(drop, index, path.data(), length + 1);
    path.resize(copied);
    items.push_back(platform::Utf8FromWide(path));
  }
  ::DragFinish(drop);
  if (state_.AcceptDrop(items)) ConvertDroppedItems(items);
}

void TLorvaneForm::ConvertDroppedItems(const std::vector<std::string>& items) {
  state_.BeginDrops();
  if (items.size() > 1) {
    messages_.ShowMessage(std::string(app::kMultipleFilesDroppedMessage),
                          std::string(app::kApplicationTitle));
  }
  // Each item is looked at only when the one before it has been converted.
  for (const std::string& item : items) {
    if (state_.CloseRequested()) break;
    if (!platform::RegularFileExists(item)) continue;
    SetFieldText(item);
    ConvertButtonClick();
  }
  state_.EndDrops();
  FinishCommand();
}

void TLorvaneForm::FinishCommand() {
  switch (state_.AfterCommand()) {
    case app::WindowState::NextStep::EndProgram:
      EndProgram();
      break;
    case app::WindowState::NextStep::ConvertQueuedDrops:
      // From the message loop, not from inside this command.
      ::PostMessageW(window_, kConvertQueuedDropsMessage, 0, 0);
      break;
    case app::WindowState::NextStep::Nothing:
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
  messages_.ShowMessage(app::WebSiteText(), std::string(app::kApplicationTitle));
}

void TLorvaneForm::AboutLorvane1Click() {
  messages_.ShowMessage(app::AboutText(), std::string(app::kApplicationTitle));
}

void TLorvaneForm::ExitLorvane1Click() { ::SendMessageW(window_, WM_CLOSE, 0, 0); }

}  // namespace lorvane::winapp
