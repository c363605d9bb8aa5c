// Files dropped onto the window.
#include "WindowTesting.h"
#include "app/StartFiles.h"

namespace lorvane::app {
namespace {

using Call = fakes::RecordingInteraction::Call;

TEST_F(WindowTest, OneDroppedFileConvertsAtOnceEvenWithConvertDisabled) {
  const std::string log = WriteFile("drive.nmea");
  TLorvaneForm& form = OpenWindow();
  // The field is empty after opening, so Convert is disabled; a drop does not depend on it.
  ASSERT_FALSE(form.ConvertButton->IsEnabled());
  Drop({log});
  EXPECT_EQ(ui_.Calls, std::vector<Call>{(Call{"open", log + ".kml", ""})});
  // The field takes the dropped path, and Convert is enabled again for it.
  EXPECT_EQ(FieldText(form), log);
  EXPECT_TRUE(form.ConvertButton->IsEnabled());
}

TEST_F(WindowTest, SeveralDroppedItemsWarnOnceThenConvertTheFilesInOrder) {
  const std::string first = WriteFile("first.nmea");
  const std::string second = WriteFile("second.nmea");
  TLorvaneForm& form = OpenWindow();
  std::vector<std::string> fieldAtOpen;
  // The field text is recorded at each open, to show the field holds the file being converted at
  // that moment.
  ui_.OnCall = [&](const Call& call) {
    if (call.Kind == "open") fieldAtOpen.push_back(FieldText(form));
  };
  // Three items, one a folder: the warning counts the items dropped, and the folder is skipped
  // without a message.
  Drop({first, folder_.Path(), second});
  const std::string warning =
      "More than one log file was dropped. Please start Google Earth. then continue.\n\r"
      "This guarantees, that all traces will be shown in Google Earth.";
  EXPECT_EQ(ui_.Calls, (std::vector<Call>{{"message", warning, "Lorvane"},
                                          {"open", first + ".kml", ""},
                                          {"open", second + ".kml", ""}}));
  EXPECT_EQ(fieldAtOpen, (std::vector<std::string>{first, second}));
  // After the last run, the field keeps the last file converted.
  EXPECT_EQ(FieldText(form), second);
}

TEST_F(WindowTest, DroppedItemsThatAreNoFilesAreSkippedWithoutAWord) {
  const std::string log = WriteFile("drive.nmea");
  TLorvaneForm& form = OpenWindow();
  // A lone folder and a lone missing path each give no call and leave the field empty.
  Drop({folder_.Path()});
  Drop({folder_.Path() + "missing.nmea"});
  EXPECT_TRUE(ui_.Calls.empty());
  EXPECT_EQ(FieldText(form), "");
  // Two items warn even when only one of them is a file.
  Drop({folder_.Path() + "missing.nmea", log});
  ASSERT_EQ(ui_.Calls.size(), 2u);
  EXPECT_EQ(ui_.Calls[0].Text, kMultipleFilesDroppedMessage);
  EXPECT_EQ(ui_.Calls[1], (Call{"open", log + ".kml", ""}));
}

TEST_F(WindowTest, EveryControlPassesDropsOnToTheWindow) {
  const std::string log = WriteFile("drive.nmea");
  TLorvaneForm& form = OpenWindow();
  // Each child control gets its own drop event, so a control that handled drops itself without
  // passing them on would convert nothing here.
  for (wxWindow* control : form.GetChildren()) {
    SCOPED_TRACE(control->GetName().utf8_string());
    ui_.Calls.clear();
    // Allocated with new[] because wxDropFilesEvent frees the array it is given when the event is
    // destroyed.
    auto* files = new wxString[1]{wxString::FromUTF8(log)};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
    drop.SetEventObject(control);
    control->ProcessWindowEvent(drop);
    EXPECT_EQ(ui_.Opened(), std::vector<std::string>{log + ".kml"});
  }
}

TEST_F(WindowTest, AFileNameThatIsNotUtf8SurvivesTheField) {
  // The name holds bytes that are not valid UTF-8; the field must give back the same bytes, or the
  // open would name another path.
  const std::string log = WriteFile("caf\xE9-\xFF.nmea");
  TLorvaneForm& form = OpenWindow();
  Drop({log});
  EXPECT_EQ(ui_.Opened(), std::vector<std::string>{log + ".kml"});
  EXPECT_EQ(FieldText(form), log);
}

}  // namespace
}  // namespace lorvane::app
