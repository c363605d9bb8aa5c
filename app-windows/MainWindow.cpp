// The main window on Windows: its class, its controls, its layout at the
// screen's scale, its creation and showing, the Convert button rule, the
// close query and the end of the session.
#include "app-windows/MainWindow.h"

// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app-windows/HeaderPicture.h"
#include "app-windows/WindowProtocol.h"
#include "app/StartFiles.h"
#include "options/OptionsStore.h"
#include "platform/FileSystem.h"
#include "platform/TemporaryFiles.h"
#include "platform/WideText.h"

namespace lorvane::winapp {
namespace {

using platform::Utf8FromWide;
using platform::WideFromUtf8;

// A fixed single border, a system menu and a minimise box: the user cannot
// resize the window.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

std::wstring Wide(std::string_view text) { return WideFromUtf8(text); }

// The memo's lines joined as an edit control shows line breaks.
std::wstring InfoMemoText() {
  std::wstring text;
  for (std::size_t line = 0; line < app::kInfoMemoLines.size(); ++line) {
    if (line > 0) text += L"\r\n";
    text += Wide(app::kInfoMemoLines[line]);
  }
  return text;
}

// The screen's pixels per inch where the window will show.
UINT ScreenDpi() {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The width of a control's caption in its font, without the '&' of its
// mnemonic.
int CaptionWidth(HWND control) {
  wchar_t caption[256] = {};
  const int length = ::GetWindowTextW(control, caption, static_cast<int>(std::size(caption)));
  std::wstring shown(caption, static_cast<std::size_t>(length));
  std::erase(shown, L'&');
  const HDC dc = ::GetDC(control);
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
  ::SelectObject(dc, previous);
  ::ReleaseDC(control, dc);
  return size.cx + 1;
}

}  // namespace

TLorvaneForm::TLorvaneForm(HINSTANCE instance, std::vector<std::string> parameters,
                           const FormServices& services)
    : instance_(instance),
      parameters_(std::move(parameters)),
      messages_(services.Messages),
      chooser_(services.Chooser),
      shell_(services.Shell),
      placement_(services.Placement),
      optionsStore_(services.OptionsStore) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &TLorvaneForm::WindowProcedure;
  windowClass.hInstance = instance_;
  windowClass.hIcon = ::LoadIconW(instance_, MAKEINTRESOURCEW(1));
  windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        ::GetSystemMetrics(SM_CXSMICON),
                                                        ::GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClass;
  ::RegisterClassExW(&windowClass);
  describeMenuMessage_ = ::RegisterWindowMessageW(kDescribeMenuMessage);

  window_ = ::CreateWindowExW(0, kMainWindowClass, Wide(app::kFormCaption).c_str(), kFormStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                              nullptr, instance_, this);
  if (window_ == nullptr) throw std::runtime_error("Windows refused the main window");
  CreateMainMenu();
  CreateControls();
  ApplyScale(ScreenDpi());
  FormCreate();
}

TLorvaneForm::~TLorvaneForm() {
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  if (font_ != nullptr) ::DeleteObject(font_);
  if (headerBitmap_ != nullptr) ::DeleteObject(headerBitmap_);
  if (headerBrush_ != nullptr) ::DeleteObject(headerBrush_);
}

void TLorvaneForm::CreateControls() {
  const auto create = [this](const wchar_t* kind, const std::wstring& text, DWORD style,
                             DWORD extendedStyle, int id) {
    return ::CreateWindowExW(extendedStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                             0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance_, nullptr);
  };
  // Siblings lie one above the other in the order they are made, the first
  // on top: the label comes before the picture that it is drawn over. The
  // controls that take the focus follow in tab order.
  ParseLabel =
      create(L"STATIC", Wide(app::kParseLabelCaption), SS_RIGHT | SS_NOPREFIX, 0, kParseLabelId);
  headerPicture_ =
      create(L"STATIC", L"", SS_BITMAP | SS_REALSIZECONTROL | WS_CLIPSIBLINGS, 0, kHeaderPictureId);
  LogfileLabel =
      create(L"STATIC", Wide(app::kLogfileLabelCaption), SS_LEFTNOWORDWRAP, 0, kLogfileLabelId);
  GPSLogfileEdit =
      create(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kGPSLogfileEditId);
  ConvertButton = create(L"BUTTON", Wide(app::kConvertCaption), WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                         kConvertButtonId);
  SelectFileButton = create(L"BUTTON", Wide(app::kSelectFileCaption), WS_TABSTOP | BS_PUSHBUTTON, 0,
                            kSelectFileButtonId);
  InfoMemo = create(L"EDIT", InfoMemoText(), WS_TABSTOP | ES_MULTILINE | ES_READONLY,
                    WS_EX_CLIENTEDGE, kInfoMemoId);
}

void TLorvaneForm::ApplyScale(UINT dpi) {
  scale_ = dpi / 96.0;
  // Arial 8 pt, as tall in pixels as this screen's inch makes it.
  if (font_ != nullptr) ::DeleteObject(font_);
  font_ = ::CreateFontW(-::MulDiv(app::kFontPoints, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL,
                        FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(app::kFontFace).c_str());
  for (HWND control :
       {ParseLabel, LogfileLabel, GPSLogfileEdit, ConvertButton, SelectFileButton, InfoMemo}) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  const HBITMAP picture = HeaderBitmap(app::Scaled(app::kHeaderPicture.Design.Width, scale_),
                                       app::Scaled(app::kHeaderPicture.Design.Height, scale_));
  ::SendMessageW(headerPicture_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  if (headerBitmap_ != nullptr) ::DeleteObject(headerBitmap_);
  headerBitmap_ = picture;
  if (headerBrush_ != nullptr) ::DeleteObject(headerBrush_);
  headerBrush_ = picture != nullptr ? ::CreatePatternBrush(picture) : nullptr;

  // The client area at the design's size times the scale; the frame around
  // it as the system draws it.
  RECT frame{0, 0, app::Scaled(app::kDesignClientWidth, scale_),
             app::Scaled(app::kDesignClientHeight, scale_)};
  ::AdjustWindowRectEx(&frame, kFormStyle, TRUE, 0);
  ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The menu bar may wrap at a large scale: the client area is measured
  // again once the frame stands.
  RECT client{};
  ::GetClientRect(window_, &client);
  const int missing = app::Scaled(app::kDesignClientHeight, scale_) - client.bottom;
  if (missing > 0) {
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left,
                   frame.bottom - frame.top + missing, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  LayoutControls();
}

void TLorvaneForm::LayoutControls() {
  RECT client{};
  ::GetClientRect(window_, &client);
  const std::pair<HWND, const app::ControlPlace*> controls[] = {
      {headerPicture_, &app::kHeaderPicture},
      {ParseLabel, &app::kParseLabel},
      {InfoMemo, &app::kInfoMemo},
      {LogfileLabel, &app::kLogfileLabel},
      {GPSLogfileEdit, &app::kGPSLogfileEdit},
      {SelectFileButton, &app::kSelectFileButton},
      {ConvertButton, &app::kConvertButton},
  };
  for (const auto& [control, place] : controls) {
    app::Rect rect = app::PlaceControl(*place, scale_, client.right, client.bottom);
    // The label sizes itself to its caption, as designed; this system's
    // text can come out wider than the design's.
    if (control == LogfileLabel) rect.Width = std::max(rect.Width, CaptionWidth(LogfileLabel));
    ::SetWindowPos(control, nullptr, rect.Left, rect.Top, rect.Width, rect.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TLorvaneForm::FormCreate() {
  SetFieldText({});
  ApplyConvertButtonRule();
  if (const std::optional<std::string> log = app::StartLogFile(parameters_)) {
    state_.ExpectCommandLineLog();
    SetFieldText(*log);
    ::EnableWindow(ConvertButton, FALSE);
  }
  ::DragAcceptFiles(window_, TRUE);
  options::LoadOptions(options_, optionsStore_);
  ShowOptionMarks();
}

void TLorvaneForm::ShowForm(int showCommand) {
  // Centred on the screen that holds the window.
  RECT frame{};
  ::GetWindowRect(window_, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  ::SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::ShowWindow(window_, showCommand);
  ::UpdateWindow(window_);
  // FormShow: the button follows the field, and the command-line log is
  // converted once the window is on the screen.
  ApplyConvertButtonRule();
  ::SetFocus(GPSLogfileEdit);
  if (state_.CommandLineLogPending()) {
    ::SetTimer(window_, kAutoexecTimerId, static_cast<UINT>(app::kAutoexecIntervalMs), nullptr);
  }
}

bool TLorvaneForm::TakeDialogMessage(MSG& message) {
  return ::IsDialogMessageW(window_, &message) != FALSE;
}

void TLorvaneForm::GPSLogfileEditChange() { ApplyConvertButtonRule(); }

void TLorvaneForm::ApplyConvertButtonRule() {
  // A running conversion keeps the button off until its end step.
  const bool enabled = !state_.Converting() && platform::RegularFileExists(FieldText());
  ::EnableWindow(ConvertButton, enabled ? TRUE : FALSE);
}

std::string TLorvaneForm::FieldText() const {
  const int length = ::GetWindowTextLengthW(GPSLogfileEdit);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(GPSLogfileEdit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied));
  return Utf8FromWide(text);
}

void TLorvaneForm::SetFieldText(const std::string& text) {
  // Setting the text that the field holds is no change.
  if (FieldText() == text) return;
  ::SetWindowTextW(GPSLogfileEdit, Wide(text).c_str());
}

void TLorvaneForm::FormCloseQuery() {
  options::SaveOptions(options_, optionsStore_);
  // A running command finishes first; the window closes when it has.
  if (state_.RequestClose()) EndProgram();
}

void TLorvaneForm::EndProgram() {
  if (!state_.BeginEnding()) return;
  ::KillTimer(window_, kAutoexecTimerId);
  ::DestroyWindow(window_);
}

void TLorvaneForm::QueryEndSession() { options::SaveOptions(options_, optionsStore_); }

void TLorvaneForm::EndSession() {
  options::SaveOptions(options_, optionsStore_);
  // The system may end the program as soon as this message is answered: the
  // running conversion's files go now, and it stops at its next report.
  state_.RequestStop();
  platform::LiveTemporaryFiles().RemoveAll();
  if (state_.RequestClose()) EndProgram();
}

LRESULT CALLBACK TLorvaneForm::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* form = static_cast<TLorvaneForm*>(creation->lpCreateParams);
    form->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TLorvaneForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  return form->HandleMessage(message, wParam, lParam);
}

LRESULT TLorvaneForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      HandleCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kAutoexecTimerId) AutoexecTimerTimer();
      return 0;
    case WM_DROPFILES:
      FileIsDropped(reinterpret_cast<HDROP>(wParam));
      return 0;
    case kConvertQueuedDropsMessage:
      ConvertQueuedDrops();
      return 0;
    case WM_CTLCOLORSTATIC:
      // The label over the header picture: white letters on the part of the
      // picture that it covers.
      if (reinterpret_cast<HWND>(lParam) == ParseLabel && headerBrush_ != nullptr) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, RGB(255, 255, 255));
        ::SetBkMode(dc, TRANSPARENT);
        RECT label{};
        RECT picture{};
        ::GetWindowRect(ParseLabel, &label);
        ::GetWindowRect(headerPicture_, &picture);
        ::SetBrushOrgEx(dc, picture.left - label.left, picture.top - label.top, nullptr);
        return reinterpret_cast<LRESULT>(headerBrush_);
      }
      break;
    case WM_SETCURSOR:
      if (state_.Converting()) {
        ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      // Moved to a screen of another scale: drawn anew at its scale, where
      // the system suggests.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyScale(HIWORD(wParam));
      return 0;
    }
    case WM_CLOSE:
      FormCloseQuery();
      return 0;
    case WM_QUERYENDSESSION:
      QueryEndSession();
      return TRUE;
    case WM_ENDSESSION:
      if (wParam != FALSE) EndSession();
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = ::DefWindowProcW(window_, message, wParam, lParam);
      ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      return result;
    }
    default:
      if (message == describeMenuMessage_ && describeMenuMessage_ != 0) {
        DescribeMenuTo(reinterpret_cast<HWND>(wParam));
        return 1;
      }
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void TLorvaneForm::HandleCommand(int id, int notification) {
  switch (id) {
    case kGPSLogfileEditId:
      if (notification == EN_CHANGE) GPSLogfileEditChange();
      return;
    case IDOK:  // Enter: the default button, but only while it is enabled
    case kConvertButtonId:
      if (notification == BN_CLICKED && ::IsWindowEnabled(ConvertButton)) ConvertButtonClick();
      return;
    case kSelectFileButtonId:
      if (notification == BN_CLICKED) SelectFileButtonClick();
      return;
    case kExitLorvaneId:
      ExitLorvane1Click();
      return;
    case kHomepageId:
      Homepage1Click();
      return;
    case kWebSiteId:
      WebSite1Click();
      return;
    case kAboutLorvaneId:
      AboutLorvane1Click();
      return;
    default:
      if (id >= kFirstOptionItemId &&
          id < kFirstOptionItemId + static_cast<int>(app::kOptionMenuItems.size())) {
        OptionItemClick(static_cast<std::size_t>(id - kFirstOptionItemId));
      }
      return;
  }
}

}  // namespace lorvane::winapp
