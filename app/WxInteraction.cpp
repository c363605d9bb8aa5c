#include "app/WxInteraction.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "app/WxText.h"

namespace lorvane::app {

void WxMessageBoxes::ShowMessage(const std::string& text, const std::string& caption) {
  wxMessageBox(ToWx(text), ToWx(caption), wxOK, parent_);
}

std::optional<std::string> WxFileChooser::ChooseFile() {
  wxFileDialog dialog(parent_, wxEmptyString, wxEmptyString, wxEmptyString,
                      wxFileSelectorDefaultWildcardStr, wxFD_OPEN);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return PathFromWx(dialog.GetPath());
}

}  // namespace lorvane::app
