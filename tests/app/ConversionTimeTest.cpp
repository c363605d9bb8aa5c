// What the window does with the user's actions while a conversion runs.
#include <wx/app.h>

#include <filesystem>

#include "WindowTesting.h"
#include "app/WxText.h"
#include "options/OptionsStore.h"
#include "platform/RegistryFile.h"

namespace lorvane::app {
namespace {

using Call = fakes::RecordingInteraction::Call;

class ConversionTimeTest : public WindowTest {
 protected:
  // Opens the window with a log in the field, repainting after every
  // sentence, so that a test's actions queued beforehand reach it while the
  // conversion runs.
  TLorvaneForm& OpenWithLog(const std::string& log) {
    TLorvaneForm& form = OpenWindow();
    form.SetProgressRepaintInterval(std::chrono::steady_clock::duration::zero());
    SetField(log);
    return form;
  }
};

TEST_F(ConversionTimeTest, DropsDuringARunAreConvertedAfterItInTheirOrder) {
  const std::string running = WriteFile("running.nmea");
  const std::string first = WriteFile("first.nmea");
  const std::string second = WriteFile("second.nmea");
  TLorvaneForm& form = OpenWithLog(running);
  std::vector<std::string> fieldAtOpen;
  ui_.OnCall = [&](const Call& call) {
    if (call.Kind == "open") fieldAtOpen.push_back(FieldText(form));
  };
  bool convertingAtDrop = false;
  wxTheApp->CallAfter([&] {
    convertingAtDrop = form.IsConverting();
    Drop({first});
    Drop({second});
  });
  ClickConvert();
  ASSERT_TRUE(convertingAtDrop);
  // The running conversion found its own log in the field to the end.
  EXPECT_EQ(ui_.Opened(), std::vector<std::string>{running + ".kml"});
  EXPECT_EQ(FieldText(form), running);

  EXPECT_TRUE(PumpUntil([&] { return ui_.Opened().size() == 3; }));
  EXPECT_EQ(ui_.Opened(),
            (std::vector<std::string>{running + ".kml", first + ".kml", second + ".kml"}));
  EXPECT_EQ(fieldAtOpen, (std::vector<std::string>{running, first, second}));
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(ConversionTimeTest, NoSecondConversionStartsInsideTheFirst) {
  const std::string running = WriteFile("running.nmea");
  const std::string other = WriteFile("other.nmea");
  TLorvaneForm& form = OpenWithLog(running);
  bool fieldLocked = false;
  wxTheApp->CallAfter([&] {
    // The field takes no typing, and the button, Enter and the dialog start
    // nothing.
    fieldLocked = !form.GPSLogfileEdit->IsEditable();
    form.ConvertButtonClick();
    wxCommandEvent enter(wxEVT_TEXT_ENTER, form.GPSLogfileEdit->GetId());
    form.GPSLogfileEdit->ProcessWindowEvent(enter);
    ui_.ChosenFile = other;
    form.SelectFileButtonClick();
  });
  ClickConvert();
  EXPECT_TRUE(fieldLocked);
  PumpFor(100ms);
  EXPECT_EQ(ui_.Calls, std::vector<Call>{(Call{"open", running + ".kml", ""})});
  EXPECT_EQ(FieldText(form), running);
}

TEST_F(ConversionTimeTest, ClosingDuringARunSavesAtOnceAndEndsWhenTheRunHasFinished) {
  const std::string running = WriteFile("running.nmea");
  const std::string dropped = WriteFile("dropped.nmea");
  TLorvaneForm& form = OpenWithLog(running);
  ClickMenu(form.OptionItemId("mph1"));
  bool savedAtClose = false;
  bool openAfterClose = false;
  wxTheApp->CallAfter([&] {
    Drop({dropped});
    form.Close();
    savedAtClose = optionsStore_.Values.size() == options::kOptionFields.size();
    openAfterClose = !WindowGone() && form.IsShown();
  });
  ClickConvert();
  EXPECT_TRUE(savedAtClose);
  EXPECT_TRUE(openAfterClose);
  EXPECT_TRUE(PumpUntil(WindowGone));
  // The running conversion finished; the queued drop was given up.
  EXPECT_EQ(ui_.Opened(), std::vector<std::string>{running + ".kml"});
  options::ConversionOptions stored;
  options::LoadOptions(stored, optionsStore_);
  EXPECT_FALSE(stored.VelocityUnit_kmh);
}

}  // namespace
}  // namespace lorvane::app
