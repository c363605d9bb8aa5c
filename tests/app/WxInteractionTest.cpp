// The real message box and file dialog, caught as they open.
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "WindowTesting.h"
#include "app/WxInteraction.h"

namespace lorvane::app {
namespace {

// Notes each dialog that is about to be shown and answers it at once.
class AnsweringHook final : public wxModalDialogHook {
 public:
  explicit AnsweringHook(int answer) : answer_(answer) { Register(); }
  ~AnsweringHook() override { Unregister(); }

  std::vector<wxDialog*> Shown;
  wxWindow* Parent = nullptr;
  std::string Title;
  std::string Message;
  std::string Wildcard;
  long Style = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    Shown.push_back(dialog);
    Parent = dialog->GetParent();
    Title = dialog->GetTitle().utf8_string();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      Message = box->GetMessage().utf8_string();
      Style = box->GetMessageDialogStyle();
    }
    if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
      Message = files->GetMessage().utf8_string();
      Wildcard = files->GetWildcard().utf8_string();
      Style = files->GetWindowStyle();
    }
    return answer_;
  }
  void Exit(wxDialog*) override {}

 private:
  int answer_;
};

TEST_F(WindowTest, RealMessageBoxCarriesTheTitleAndAnOkButton) {
  TLorvaneForm& form = OpenWindow();
  AnsweringHook hook(wxID_OK);
  WxMessageBoxes boxes;
  boxes.ShowMessage("Error: No NMEA data found in file.", "Lorvane");
  ASSERT_EQ(hook.Shown.size(), 1u);
  EXPECT_EQ(hook.Parent, &form) << "the main window owns the message box";
  EXPECT_EQ(hook.Title, "Lorvane");
  EXPECT_EQ(hook.Message, "Error: No NMEA data found in file.");
  EXPECT_TRUE(hook.Style & wxOK);
  EXPECT_FALSE(hook.Style & (wxCANCEL | wxYES_NO));
}

TEST_F(WindowTest, RealFileDialogOpensOneFileWithoutTitleOrFilter) {
  TLorvaneForm& form = OpenWindow();
  AnsweringHook hook(wxID_CANCEL);
  WxFileChooser chooser;
  EXPECT_EQ(chooser.ChooseFile(), std::nullopt);
  ASSERT_EQ(hook.Shown.size(), 1u);
  EXPECT_EQ(hook.Parent, &form) << "the main window owns the file dialog";
  EXPECT_EQ(hook.Message, "");
  EXPECT_EQ(hook.Wildcard, "*");
  EXPECT_TRUE(hook.Style & wxFD_OPEN);
  EXPECT_FALSE(hook.Style & wxFD_MULTIPLE);
}

}  // namespace
}  // namespace lorvane::app
