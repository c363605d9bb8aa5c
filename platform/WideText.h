// Windows only: text between the program's own UTF-8 and the UTF-16 that
// the system's wide calls take. Every path of the program is UTF-8; it
// becomes UTF-16 only where a system call is made, so that any name that
// Windows can hold reaches the converters unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lorvane::platform {

// `text` as UTF-16; bytes that are no UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

// `text` as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// The program's parameters as the user gave them, in UTF-8, without the
// program's own name: read from the wide command line, whatever the ANSI
// code page of the system could hold.
std::vector<std::string> WideCommandLineParameters();

}  // namespace lorvane::platform
