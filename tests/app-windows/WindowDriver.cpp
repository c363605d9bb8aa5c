#include "WindowDriver.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app-windows/WindowProtocol.h"
#include "options/ConversionOptions.h"
#include "platform/FileSystem.h"
#include "platform/WideText.h"
#include "support/CommandLineQuoting.h"
#include "support/TempFolder.h"

namespace lorvane::winapp {
namespace {

using platform::Utf8FromWide;
using platform::WideFromUtf8;

constexpr wchar_t kOptionsKey[] = L"Software\\Kestrow\\Lorvane";
constexpr wchar_t kViewerProgId[] = L"Lorvane.RecordingViewer";
constexpr char kRecordOpenSwitch[] = "--record-open";

// The window of `processId` with the main window's class.
HWND FindMainWindow(DWORD processId) {
  struct Search {
    DWORD ProcessId;
    HWND Found;
  } search{processId, nullptr};
  ::EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* search = reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        wchar_t className[64] = {};
        ::GetClassNameW(window, className, 64);
        if (owner == search->ProcessId && std::wstring(className) == kMainWindowClass) {
          search->Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// Receives the window's menu description.
std::string* receivedDescription = nullptr;

LRESULT CALLBACK ReceiverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA && receivedDescription != nullptr) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData == kMenuDescriptionData) {
      receivedDescription->assign(static_cast<const char*>(data->lpData), data->cbData);
      return TRUE;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

bool SetDefaultValue(HKEY root, const std::wstring& keyPath, const std::wstring& value) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool set =
      ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return set;
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

RunningWindow::RunningWindow(const std::vector<std::string>& parameters) {
  std::vector<std::string> words = {LORVANE_WINDOW_PROGRAM};
  words.insert(words.end(), parameters.begin(), parameters.end());
  std::wstring commandLine = WideFromUtf8(support::QuotedCommandLine(words));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
    throw std::runtime_error("cannot start " LORVANE_WINDOW_PROGRAM);
  }
  WaitFor([this] {
    window_ = FindMainWindow(process_.dwProcessId);
    return window_ != nullptr && ::IsWindowVisible(window_);
  });
}

RunningWindow::~RunningWindow() {
  if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.hProcess, 1);
    ::WaitForSingleObject(process_.hProcess, 10000);
  }
  ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
}

HWND RunningWindow::Control(int id) const { return ::GetDlgItem(window_, id); }

std::string RunningWindow::Text(HWND control) const {
  wchar_t text[4096] = {};
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(control, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                        SMTO_NORMAL, 10000, &copied);
  return Utf8FromWide(std::wstring_view(text, copied));
}

void RunningWindow::SetText(HWND control, const std::string& text) const {
  const std::wstring wide = WideFromUtf8(text);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_NORMAL,
                        10000, &result);
}

void RunningWindow::ClickButton(int id) const {
  // Posted, as the button itself does: the conversion that the click starts
  // runs inside its handler.
  ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(id)));
}

void RunningWindow::ChooseMenuItem(int id) const {
  ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::vector<MenuLine> RunningWindow::Menu() const {
  // A hidden window of this program receives the answer while the question
  // is still being asked.
  static const ATOM receiverClass = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ReceiverProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"LorvaneTestReceiver";
    return ::RegisterClassW(&windowClass);
  }();
  (void)receiverClass;
  const HWND receiver = ::CreateWindowExW(0, L"LorvaneTestReceiver", L"", 0, 0, 0, 0, 0, nullptr,
                                          nullptr, ::GetModuleHandleW(nullptr), nullptr);
  std::string description;
  receivedDescription = &description;
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window_, ::RegisterWindowMessageW(kDescribeMenuMessage),
                        reinterpret_cast<WPARAM>(receiver), 0, SMTO_NORMAL, 10000, &result);
  receivedDescription = nullptr;
  ::DestroyWindow(receiver);

  std::vector<MenuLine> lines;
  std::istringstream text(description);
  std::string line;
  while (std::getline(text, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos;
         start = tab + 1, tab = line.find('\t', start)) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    if (fields.size() != 6) continue;
    lines.push_back({std::stoi(fields[0]), fields[1], fields[2], fields[3] == "1", fields[4] == "1",
                     std::stoi(fields[5])});
  }
  return lines;
}

void RunningWindow::Close() const { ::PostMessageW(window_, WM_CLOSE, 0, 0); }

std::optional<DWORD> RunningWindow::WaitForExit(std::chrono::milliseconds limit) const {
  if (::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) !=
      WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process_.hProcess, &exitCode);
  return exitCode;
}

std::vector<std::pair<std::string, DWORD>> StoredOptions() {
  std::vector<std::pair<std::string, DWORD>> stored;
  for (const options::OptionField& field : options::kOptionFields) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, kOptionsKey, WideFromUtf8(field.Name).c_str(),
                       RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS) {
      stored.emplace_back(std::string(field.Name), value);
    }
  }
  return stored;
}

void ForgetStoredOptions() { ::RegDeleteTreeW(HKEY_CURRENT_USER, kOptionsKey); }

RecordingViewer::RecordingViewer(std::string recordPath) : recordPath_(std::move(recordPath)) {
  // "%1", the opened file's path, stays quoted whatever it holds.
  const std::wstring command = WideFromUtf8(support::QuotedCommandLine(
                                   {platform::ProgramPath(), kRecordOpenSwitch, recordPath_})) +
                               L" \"%1\"";
  if (!SetDefaultValue(HKEY_CLASSES_ROOT, L".kml", kViewerProgId) ||
      !SetDefaultValue(HKEY_CLASSES_ROOT, std::wstring(kViewerProgId) + L"\\shell\\open\\command",
                       command)) {
    throw std::runtime_error("cannot associate .kml files with the recording viewer");
  }
}

RecordingViewer::~RecordingViewer() {
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L".kml");
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kViewerProgId);
}

std::vector<std::string> RecordingViewer::Opened() const {
  std::vector<std::string> opened;
  std::ifstream record(support::PathOf(recordPath_));
  std::string line;
  while (std::getline(record, line)) opened.push_back(line);
  return opened;
}

bool RunAsRecordingViewer(const std::vector<std::string>& parameters) {
  if (parameters.size() != 3 || parameters[0] != kRecordOpenSwitch) return false;
  const std::string& record = parameters[1];
  std::ofstream out(support::PathOf(record), std::ios::app | std::ios::binary);
  out << parameters[2] << '\n';
  return true;
}

}  // namespace lorvane::winapp
