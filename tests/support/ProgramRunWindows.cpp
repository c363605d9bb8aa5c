#include <windows.h>

#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "platform/WideText.h"
#include "support/CommandLineQuoting.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane::support {
namespace {

std::string NameOf(const std::string& entry) {
  // Entries such as "=C:=C:\x" keep their leading '=' in the name.
  std::string name = entry.substr(0, entry.find('=', 1));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The test's own environment with `extra` put in, each replacing an entry of
// the same name (names match without regard to case, as on Windows), as one
// block of NUL-terminated entries.
std::wstring EnvironmentBlock(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  if (wchar_t* block = ::GetEnvironmentStringsW(); block != nullptr) {
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
      entries.push_back(platform::Utf8FromWide(entry));
    }
    ::FreeEnvironmentStringsW(block);
  }
  for (const std::string& added : extra) {
    std::erase_if(entries, [&](const std::string& e) { return NameOf(e) == NameOf(added); });
    entries.push_back(added);
  }
  std::wstring block;
  for (const std::string& entry : entries) {
    block += platform::WideFromUtf8(entry);
    block += L'\0';
  }
  block += L'\0';
  return block;
}

// A handle that the child inherits.
HANDLE OpenInheritable(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE handle = ::CreateFileW(platform::WideFromUtf8(path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  return handle;
}

// Text as a program's C runtime wrote it on this system: CRLF line ends.
std::string AsText(std::string bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder,
                         const std::vector<std::string>& environment) {
  ScopedTempFolder outputs;
  const std::string outPath = outputs.Path() + "out";
  const std::string errPath = outputs.Path() + "err";

  std::string commandLine;
  AppendQuoted(commandLine, program);
  for (const std::string& argument : arguments) AppendQuoted(commandLine, argument);
  std::wstring environmentBlock = EnvironmentBlock(environment);
  std::wstring wideCommandLine = platform::WideFromUtf8(commandLine);

  const HANDLE input = OpenInheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = OpenInheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = OpenInheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring wideFolder = platform::WideFromUtf8(workingFolder);
  const BOOL started =
      ::CreateProcessW(platform::WideFromUtf8(program).c_str(), wideCommandLine.data(), nullptr,
                       nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, environmentBlock.data(),
                       workingFolder.empty() ? nullptr : wideFolder.c_str(), &startup, &process);
  ::CloseHandle(input);
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (!started) throw std::runtime_error("cannot start " + program);

  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);

  ProgramResult result;
  result.exitCode = static_cast<int>(exitCode);
  result.out = AsText(ReadFileBytes(outPath));
  result.err = AsText(ReadFileBytes(errPath));
  return result;
}

}  // namespace lorvane::support
