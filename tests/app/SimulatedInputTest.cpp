// Real key presses on the virtual display. These tests run one at a time:
// the keys go to whichever window has the focus.
#include <wx/uiaction.h>

#include "WindowTesting.h"

namespace lorvane::app {
namespace {

class SimulatedInput : public WindowTest {
 protected:
  // Gives the file field the keyboard focus, with the pointer over the
  // window: without a window manager the focus follows the pointer.
  void FocusField(TLorvaneForm& form) {
    form.Raise();
    wxUIActionSimulator input;
    input.MouseMove(form.GPSLogfileEdit->GetScreenRect().GetPosition() + wxPoint(20, 8));
    input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == form.GPSLogfileEdit; }));
  }
};

TEST_F(SimulatedInput, EnterInTheFieldPressesConvertOnlyWhileItIsEnabled) {
  const std::string log = WriteFile("drive.nmea");
  TLorvaneForm& form = OpenWindow();
  FocusField(form);
  wxUIActionSimulator input;

  // The folder is put in; the name is typed for real, and the button
  // follows the text.
  SetField(folder_.Path());
  form.GPSLogfileEdit->SetInsertionPointEnd();
  input.Text("drive.nmea.x");
  ASSERT_TRUE(PumpUntil([&] { return FieldText(form) == log + ".x"; }, 3000ms)) << FieldText(form);
  EXPECT_FALSE(form.ConvertButton->IsEnabled());
  input.Char(WXK_RETURN);
  PumpFor(300ms);
  EXPECT_TRUE(ui_.Calls.empty()) << "Enter pressed a disabled button";

  input.Char(WXK_BACK);
  input.Char(WXK_BACK);
  ASSERT_TRUE(PumpUntil([&] { return form.ConvertButton->IsEnabled(); }, 3000ms))
      << FieldText(form);
  input.Char(WXK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return !ui_.Opened().empty(); }, 3000ms));
  EXPECT_EQ(ui_.Opened(), std::vector<std::string>{log + ".kml"});
}

TEST_F(SimulatedInput, TheLabelsMnemonicFocusesTheField) {
  TLorvaneForm& form = OpenWindow();
  FocusField(form);
  form.SelectFileButton->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == form.SelectFileButton; }));
  wxUIActionSimulator input;
  input.Char('f', wxMOD_ALT);
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == form.GPSLogfileEdit; }, 2000ms));
}

TEST_F(SimulatedInput, OptionItemsChosenWithTheKeyboardEditTheOptions) {
  TLorvaneForm& form = OpenWindow();
  FocusField(form);
  wxUIActionSimulator input;
  const auto choose = [&](std::initializer_list<int> keys) {
    input.Char('o', wxMOD_ALT);
    PumpFor(150ms);
    for (const int key : keys) {
      input.Char(key);
      PumpFor(60ms);
    }
    input.Char(WXK_RETURN);
  };
  // The fourth item: "display OpenStreetMap layer".
  choose({WXK_DOWN, WXK_DOWN, WXK_DOWN});
  EXPECT_TRUE(PumpUntil([&] { return form.Options().DisplayOpenStreetMapLayer; }, 2000ms));
  EXPECT_TRUE(form.MainMenu->IsChecked(form.OptionItemId("displayOpenStreetMaplayer")));
  // "metric ...", then its second item twice: it stays chosen.
  for (int round = 0; round < 2; ++round) {
    choose({WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_DOWN});
    EXPECT_TRUE(PumpUntil([&] { return !form.Options().VelocityUnit_kmh; }, 2000ms));
    PumpFor(100ms);
    EXPECT_FALSE(form.Options().VelocityUnit_kmh) << "round " << round;
    EXPECT_TRUE(form.MainMenu->IsChecked(form.OptionItemId("mph1")));
    EXPECT_FALSE(form.MainMenu->IsChecked(form.OptionItemId("kmh1")));
  }
  EXPECT_TRUE(form.Options().DisplayOpenStreetMapLayer);
  EXPECT_TRUE(ui_.Calls.empty());
}

}  // namespace
}  // namespace lorvane::app
