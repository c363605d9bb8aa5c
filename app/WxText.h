// Moving texts between the program's std::string (UTF-8, or the file
// system's bytes for paths) and wx's strings.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

namespace lorvane::app {

// A text of the program (UTF-8) for a control or a message box.
inline wxString ToWx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

// A path as the file system spells it, for the file field; bytes that are not
// UTF-8 survive the way back through PathFromWx.
inline wxString PathToWx(const std::string& path) {
  return wxString(path.c_str(), *wxConvFileName);
}

inline std::string PathFromWx(const wxString& path) {
  const wxCharBuffer bytes = path.mb_str(*wxConvFileName);
  return bytes.data() == nullptr ? std::string() : std::string(bytes.data());
}

}  // namespace lorvane::app
