/*
 * Converts in two passes with the UTF-8 code page: the first asks for the length, the second fills
 * a string of exactly that size. The command line is split by the shell's rules and each parameter
 * converted the same way.
 */
#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "platform/WideText.h"

namespace lorvane::platform {

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Flags 0 replace ill-formed input with U+FFFD instead of failing the conversion.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  // A failed first pass gives a length of 0, and the result is then empty.
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::vector<std::string> WideCommandLineParameters() {
  std::vector<std::string> parameters;
  int count = 0;
  // Freed however the loop ends: a copy that runs out of memory throws.
  struct LocalRelease {
    // The array from CommandLineToArgvW is one block that LocalFree releases.
    void operator()(LPWSTR* memory) const noexcept { ::LocalFree(memory); }
  };
  const std::unique_ptr<LPWSTR, LocalRelease> arguments(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (arguments == nullptr) return parameters;
  // Index 0 is the program's own name, so the loop starts at 1.
  for (int i = 1; i < count; ++i) parameters.push_back(Utf8FromWide(arguments.get()[i]));
  return parameters;
}

}  // namespace lorvane::platform
