// Starting the window: the command line, the Convert button rule, the layout
// and the options it shows.
#include <wx/window.h>

#include <chrono>
#include <filesystem>

#include "WindowTesting.h"
#include "app/FormDesign.h"
#include "app/WxText.h"
#include "support/TempFolder.h"

namespace lorvane::app {
namespace {

using Clock = std::chrono::steady_clock;

// Changes the process's working folder for the lifetime of one scope and restores the earlier one
// when it is destroyed. Copying is deleted, so the restore happens exactly once. The change is
// process-wide and affects every relative path used while it lasts.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder)
      : previous_(std::filesystem::current_path()) {
    // previous_ has already been taken in the initializer, so the destructor returns to the folder
    // that was current before this change.
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(previous_); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST_F(WindowTest, StartsWithoutParametersEmptyAndIdle) {
  TLorvaneForm& form = OpenWindow();
  EXPECT_EQ(FieldText(form), "");
  EXPECT_FALSE(form.ConvertButton->IsEnabled());
  EXPECT_FALSE(form.IsAutoexecTimerEnabled());
  EXPECT_FALSE(form.AutoexecTimer.IsRunning());
  // Pumping for twice the 150 ms that a one-file start waits shows that no conversion starts late
  // when there are no parameters.
  PumpFor(300ms);
  EXPECT_TRUE(ui_.Calls.empty());
  EXPECT_FALSE(WindowGone());
}

TEST_F(WindowTest, ParametersThatNameNoSingleFileStartAsWithoutParameters) {
  const std::string log = WriteFile("drive.nmea");
  // Each start line gives zero or several files that exist and are not folders; none of them may
  // fill the field or arm the timer.
  const std::vector<std::vector<std::string>> startLines = {
      {folder_.Path()},                   // a folder
      {folder_.Path() + "missing.nmea"},  // a missing file
      {log, log},                         // two parameters
      {log, folder_.Path() + "other.nmea"},
  };
  for (const auto& parameters : startLines) {
    SCOPED_TRACE(testing::PrintToString(parameters));
    TLorvaneForm& form = OpenWindow(parameters);
    EXPECT_EQ(FieldText(form), "");
    EXPECT_FALSE(form.ConvertButton->IsEnabled());
    EXPECT_FALSE(form.IsAutoexecTimerEnabled());
    PumpFor(250ms);
    EXPECT_FALSE(WindowGone());
    EXPECT_TRUE(ui_.Calls.empty());
    // Each window is destroyed and waited for before the next round, so each OpenWindow call finds
    // no earlier form still open.
    form.Destroy();
    ASSERT_TRUE(PumpUntil(WindowGone));
  }
}

// Whether anything was written into `store`: the start with a command line
// leaves the stored options as they were.
bool AnythingWritten(const options::FakeRegistry& store) {
  for (const std::string& call : store.Calls) {
    // An rfind starting at position 0 is a starts-with test: "write VelocityUnit_kmh" counts, but
    // a call that only contains "write" later in its text does not.
    if (call.rfind("write ", 0) == 0) return true;
  }
  return false;
}

TEST_F(WindowTest, StartWithOneFileConvertsItAfterShowingAndEndsWithoutSaving) {
  WriteFile("drive.nmea");
  // The stored value 0 differs from what the form would otherwise show, so the false check below
  // proves the options were loaded before the window was shown.
  optionsStore_.Values["VelocityUnit_kmh"] = 0;
  // A relative path stays relative.
  const ScopedCurrentFolder inFolder(folder_.Path());

  // CreateWindow does not show the form, which lets the checks below see its state before Show.
  TLorvaneForm& form = CreateWindow({"drive.nmea"});
  EXPECT_EQ(FieldText(form), "drive.nmea");
  EXPECT_FALSE(form.ConvertButton->IsEnabled());  // until the window is shown
  EXPECT_TRUE(form.IsAutoexecTimerEnabled());
  EXPECT_FALSE(form.Options().VelocityUnit_kmh);  // loaded

  Clock::time_point opened;
  // OnCall notes the time of each recorded interaction; the only one expected here is the open.
  ui_.OnCall = [&](const fakes::RecordingInteraction::Call&) { opened = Clock::now(); };
  const Clock::time_point shown = Clock::now();
  form.Show();
  EXPECT_TRUE(form.ConvertButton->IsEnabled());
  EXPECT_TRUE(ui_.Calls.empty());

  EXPECT_TRUE(PumpUntil(WindowGone, 5000ms)) << "the program did not end";
  EXPECT_EQ(ui_.Opened(), std::vector<std::string>{"drive.nmea.kml"});
  EXPECT_TRUE(ui_.Messages().empty());
  // With 10 ms to spare, this checks that the open came only after the timer had run, counted from
  // just before Show.
  EXPECT_GE(opened - shown, 140ms) << "converted before the timer's 150 ms had passed";
  // A start from the command line must leave the stored options as they were, even though one of
  // them was read.
  EXPECT_FALSE(AnythingWritten(optionsStore_));
}

TEST_F(WindowTest, StartWithOneFileWhoseConversionFailsShowsTheMessageAndEnds) {
  const std::string log = WriteFile("empty.nmea", "no sentences here\r\n");
  OpenWindow({log});
  EXPECT_TRUE(PumpUntil(WindowGone, 5000ms));
  // A failed conversion leads to exactly one interaction, the message, and no open call.
  ASSERT_EQ(ui_.Calls.size(), 1u);
  EXPECT_EQ(
      ui_.Calls[0],
      (fakes::RecordingInteraction::Call{
          "message", "Error: No NMEA data found in file.\nThe log holds no RMC or GGA sentence.",
          "Lorvane"}));
  EXPECT_FALSE(AnythingWritten(optionsStore_));
}

TEST_F(WindowTest, ConvertFollowsTheFieldCharacterByCharacter) {
  const std::string log = WriteFile("ab");
  WriteFile("abc ");  // a name with a trailing blank: the text is not trimmed
  TLorvaneForm& form = OpenWindow();
  struct Step {
    std::string appended;
    bool enabled;
  };
  const std::string folder = folder_.Path();
  // The steps build one path and are checked after each append. The folder without its slash
  // exists but is not a file. ".../ab" is the written file. ".../abc" is missing. ".../abc " (one
  // blank) was written. ".../abc  " (two blanks) was not.
  const Step steps[] = {
      {folder.substr(0, folder.size() - 1), false},  // the folder itself
      {"/", false},
      {"a", false},
      {"b", true},   // ".../ab" exists
      {"c", false},  // ".../abc" does not
      {" ", true},   // ".../abc " does
      {" ", false},
  };
  for (const Step& step : steps) {
    form.GPSLogfileEdit->AppendText(PathToWx(step.appended));
    SCOPED_TRACE(FieldText(form));
    EXPECT_EQ(form.ConvertButton->IsEnabled(), step.enabled);
  }
  // The field now ends in "abc" and two blanks; removing the last three characters leaves
  // ".../ab", the first file.
  form.GPSLogfileEdit->Remove(form.GPSLogfileEdit->GetLastPosition() - 3,
                              form.GPSLogfileEdit->GetLastPosition());
  EXPECT_EQ(FieldText(form), log);
  EXPECT_TRUE(form.ConvertButton->IsEnabled());
  form.GPSLogfileEdit->Clear();
  EXPECT_FALSE(form.ConvertButton->IsEnabled());
}

TEST_F(WindowTest, ShowsTheDesignedControlsAtTheirPlaces) {
  TLorvaneForm& form = OpenWindow();
  EXPECT_EQ(form.GetTitle().utf8_string(), "Lorvane 1.5");
  EXPECT_EQ(form.GetClientSize(), wxSize(759, 383));
  EXPECT_FALSE(form.HasFlag(wxRESIZE_BORDER));
  EXPECT_FALSE(form.HasFlag(wxMAXIMIZE_BOX));
  EXPECT_TRUE(form.HasFlag(wxMINIMIZE_BOX));
  EXPECT_TRUE(form.HasFlag(wxSYSTEM_MENU));
  EXPECT_EQ(form.GetFont().GetPointSize(), 8);
  EXPECT_EQ(form.GetFont().GetFaceName().utf8_string(), "Arial");

  struct Expected {
    const ControlPlace* place;
    wxWindow* window;
    std::string caption;  // empty: not compared
  };
  const Expected controls[] = {
      {&kHeaderPicture, form.headerPicture_, ""},
      {&kParseLabel, form.ParseLabel, "parses RMC, GGA, GSV, GSA and WPL sentences"},
      {&kInfoMemo, form.InfoMemo, ""},
      {&kGPSLogfileEdit, form.GPSLogfileEdit, ""},
      {&kSelectFileButton, form.SelectFileButton, "..."},
      {&kConvertButton, form.ConvertButton,
       "&Convert GPS log and open the KML file in Google Earth"},
  };
  for (const Expected& control : controls) {
    SCOPED_TRACE(std::string(control.place->Name));
    // Finding each control by its design name shows that the name links the design entry to the
    // control the form holds.
    EXPECT_EQ(wxWindow::FindWindowByName(ToWx(control.place->Name), &form), control.window);
    const Rect& design = control.place->Design;
    EXPECT_EQ(control.window->GetPosition(), wxPoint(design.Left, design.Top));
    EXPECT_EQ(control.window->GetSize(), wxSize(design.Width, design.Height));
    if (!control.caption.empty()) {
      EXPECT_EQ(control.window->GetLabel().utf8_string(), control.caption);
    }
  }
  // The label sizes itself to its caption.
  EXPECT_EQ(form.LogfileLabel->GetPosition(), wxPoint(8, 328));
  EXPECT_EQ(form.LogfileLabel->GetLabel().utf8_string(), "Log &File:");
  EXPECT_LE(form.LogfileLabel->GetRect().GetRight(), 56);

  EXPECT_EQ(form.headerPicture_->GetBitmap().GetSize(), wxSize(759, 215));
  EXPECT_EQ(form.ParseLabel->GetForegroundColour(), *wxWHITE);
  EXPECT_TRUE(form.ParseLabel->HasFlag(wxALIGN_RIGHT));
  EXPECT_FALSE(form.InfoMemo->IsEditable());
  EXPECT_TRUE(form.InfoMemo->IsMultiLine());
  EXPECT_EQ(form.InfoMemo->GetValue().utf8_string(),
            "Lorvane converts a GPS log file (in plain NMEA format) to a KML file (placemark file "
            "for Google Earth) and opens this file in Google Earth.\n"
            "\n"
            "How to read the generated data:\n"
            "- the height of the icons is an indiacator for the velocity\n"
            "- the color of the icons is an indiacator for the number of satellites\n"
            "- the size of the icons is an indicator for the HDOP");
  // With Convert as the default item, Enter in the field acts on that button.
  EXPECT_EQ(form.GetDefaultItem(), form.ConvertButton);
  EXPECT_TRUE(form.GetIcons().GetIconCount() > 0);
}

TEST_F(WindowTest, TabGoesFromTheFieldToConvertToTheDotsToTheMemo) {
  TLorvaneForm& form = OpenWindow();
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == form.GPSLogfileEdit; }, 500ms))
      << "the first control in tab order starts with the focus, not "
      << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName().utf8_string() : "none");
  std::vector<std::string> order;
  // The children are listed in the order the form holds them, leaving out any that the keyboard
  // cannot focus; this gives the expected tab order.
  for (wxWindow* child : form.GetChildren()) {
    if (child->AcceptsFocusFromKeyboard()) order.push_back(child->GetName().utf8_string());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"GPSLogfileEdit", "ConvertButton", "SelectFileButton",
                                             "InfoMemo"}));
  form.ConvertButton->Enable();  // a disabled button takes no focus
  form.GPSLogfileEdit->SetFocus();
  PumpFor(20ms);
  std::vector<std::string> visited;
  for (int step = 0; step < 4; ++step) {
    wxWindow* focus = wxWindow::FindFocus();
    visited.push_back(focus != nullptr ? focus->GetName().utf8_string() : "none");
    // Navigate moves the focus forward, and the short pump lets the change take effect before the
    // next step reads it.
    focus->Navigate();
    PumpFor(10ms);
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"GPSLogfileEdit", "ConvertButton",
                                               "SelectFileButton", "InfoMemo"}));
}

}  // namespace
}  // namespace lorvane::app
