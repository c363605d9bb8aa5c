// The Convert command: what a conversion opens, what a failure says, how the
// window looks while it runs and after it; the file dialog and the home page.
#include <wx/app.h>

#include <filesystem>

#include "WindowTesting.h"
#include "app/FormDesign.h"
#include "app/WxText.h"
#include "lorvane/WebAddresses.h"
#include "platform/FileSystem.h"

namespace lorvane::app {
namespace {

using Call = fakes::RecordingInteraction::Call;

// The state that the end step of every conversion restores.
void ExpectIdle(TLorvaneForm& form) {
  // Each check here is the opposite of what the running window shows in
  // WhileConvertingTheButtonShowsProgressAndTheWindowIsLocked, so a locked control that the end
  // step forgets to unlock fails here.
  EXPECT_EQ(form.ConvertButton->GetLabel().utf8_string(), kConvertCaption);
  EXPECT_FALSE(form.GetCursor().IsOk()) << "the cursor is not the default one";
  EXPECT_TRUE(form.ConvertButton->IsEnabled());
  // Top menu 0 is &Options, the first menu of the bar; it is the menu a run locks, while &Help at
  // index 1 stays usable.
  EXPECT_TRUE(form.MainMenu->IsEnabledTop(0));
  EXPECT_TRUE(form.GPSLogfileEdit->IsEditable());
  EXPECT_TRUE(form.SelectFileButton->IsEnabled());
  EXPECT_FALSE(form.IsConverting());
}

TEST_F(WindowTest, ConversionOpensTheDocumentOrItsFolder) {
  // Both values of the start option run in one test, each with a freshly opened window and a
  // cleared call list, so the two passes share no recorded calls.
  for (const bool startGoogleEarth : {true, false}) {
    SCOPED_TRACE(startGoogleEarth ? "open the document" : "show its folder");
    ui_.Calls.clear();
    const std::string log = WriteFile("drive.nmea");
    TLorvaneForm& form = OpenWindow();
    if (!startGoogleEarth) {
      // The option is checked by default, as the menu tree test shows, so one click turns it off
      // and the run shows the folder instead of the document.
      ClickMenu(form.OptionItemId("startGoogleEarthafterconversion"));
    }
    SetField(log);
    ASSERT_TRUE(form.ConvertButton->IsEnabled());
    ClickConvert();
    EXPECT_TRUE(platform::RegularFileExists(log + ".kml"));
    // With the option off, the open call gets the folder the log lies in, which is also where the
    // .kml is written next to it.
    const std::string expected = startGoogleEarth ? log + ".kml" : folder_.Path();
    EXPECT_EQ(ui_.Calls, std::vector<Call>{(Call{"open", expected, ""})});
    ExpectIdle(form);
    EXPECT_EQ(FieldText(form), log);
    // Destroy sends no close event, and pumping until the window is gone lets the next OpenWindow
    // start a new window.
    form.Destroy();
    ASSERT_TRUE(PumpUntil(WindowGone));
  }
}

TEST_F(WindowTest, WhenNothingOpensTheDocumentAMessageSaysWhereItIs) {
  // Every open on the fake now fails, so both halves of this test see the open tried first and the
  // fallback message after it.
  ui_.OpenSucceeds = false;
  const std::string log = WriteFile("drive.nmea");
  TLorvaneForm& form = OpenWindow();
  SetField(log);
  ClickConvert();
  EXPECT_EQ(
      ui_.Calls,
      (std::vector<Call>{
          {"open", log + ".kml", ""},
          {"message", "No program here opens KML documents. The document is at:\n" + log + ".kml",
           "Lorvane"}}));
  ExpectIdle(form);

  ui_.Calls.clear();
  // Unchecking the start option turns the failed open of the document into a failed showing of its
  // folder; the message differs, but it still gives the document's full path.
  ClickMenu(form.OptionItemId("startGoogleEarthafterconversion"));
  ClickConvert();
  EXPECT_EQ(ui_.Calls, (std::vector<Call>{{"open", folder_.Path(), ""},
                                          {"message",
                                           "The document's folder could not be shown. The "
                                           "document is at:\n" +
                                               log + ".kml",
                                           "Lorvane"}}));
}

// With time stamps asked for, a log without a date converts all the same:
// the viewer gets the document, then a message says why it has no time.
TEST_F(WindowTest, ALogWithoutADateForTimeStampsIsOpenedAndThenNoted) {
  // Two GGA sentences and no RMC sentence give positions without any date.
  const std::string undated =
      WriteFile("undated.nmea",
                "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n"
                "$GPGGA,120001.00,4807.0400,N,01131.0100,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n");
  const std::string dated = WriteFile("dated.nmea");
  TLorvaneForm& form = OpenWindow();
  // Time stamps are off by default, so this click turns them on, and the ASSERT guards that before
  // the run.
  ClickMenu(form.OptionItemId("timestamps1"));
  ASSERT_TRUE(form.Options().TimeStamps);
  SetField(undated);
  ClickConvert();
  // The open comes first and the note second, so the viewer gets the document even though the
  // asked-for time stamps could not be made.
  EXPECT_EQ(ui_.Calls,
            (std::vector<Call>{
                {"open", undated + ".kml", ""},
                {"message", "No time stamps: the log holds no date (no RMC sentence gave one).",
                 "Lorvane"}}));
  ExpectIdle(form);

  ui_.Calls.clear();
  SetField(dated);
  // With the same options, a dated log gives only the open, so the note depends on the log and not
  // on the option alone.
  ClickConvert();
  EXPECT_EQ(ui_.Calls, std::vector<Call>{(Call{"open", dated + ".kml", ""})});
}

// A log of other talkers only converts with every talker read; once the
// viewer has the document, one message says so, with the note of a missing
// date below it when time stamps were asked for.
TEST_F(WindowTest, ALogOfOtherTalkersOnlyIsOpenedAndThenNoted) {
  const std::string gn =
      WriteFile("gn.nmea",
                "$GNRMC,120000.00,A,4807.0380,N,01131.0000,E,10.0,84.4,141226,,,A*54\r\n"
                "$GNGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n");
  const std::string undated = WriteFile(
      "in.nmea", "$INGGA,120000.00,4807.0380,N,01131.0000,E,1,05,1.5,100.0,M,48.0,M,,*61\r\n");
  TLorvaneForm& form = OpenWindow();
  // The option stays off, so this run shows the conversion reading every talker on its own when
  // the log holds no other sentences.
  ASSERT_FALSE(form.Options().AllSatelliteSystems);
  SetField(gn);
  ClickConvert();
  EXPECT_EQ(ui_.Calls,
            (std::vector<Call>{{"open", gn + ".kml", ""},
                               {"message",
                                "This log holds $GNRMC and $GNGGA sentences only: all satellite "
                                "systems were read.",
                                "Lorvane"}}));
  ExpectIdle(form);
  EXPECT_FALSE(form.Options().AllSatelliteSystems) << "the note changes no option";

  ui_.Calls.clear();
  // Time stamps on plus a date-less log of one other talker put both notes into one message: the
  // talker note first, then the date note on the next line.
  ClickMenu(form.OptionItemId("timestamps1"));
  SetField(undated);
  ClickConvert();
  EXPECT_EQ(ui_.Calls,
            (std::vector<Call>{
                {"open", undated + ".kml", ""},
                {"message",
                 "This log holds $INGGA sentences only: all satellite systems were read.\nNo time "
                 "stamps: the log holds no date (no RMC sentence gave one).",
                 "Lorvane"}}));
}

TEST_F(WindowTest, EachFailureShowsItsOneMessageAndTheEndStepRestoresTheWindow) {
  // One failing input: the trace name, the path put into the field, and the full text of the
  // single message it must give.
  struct Case {
    std::string name;
    std::string log;
    std::string message;
  };
  const std::string blocked = WriteFile("blocked.nmea");
  // A folder where the document belongs: it cannot be put in place.
  std::filesystem::create_directory(blocked + ".kml");
  // A folder carrying a log's name, for the case where the path given is no file.
  std::filesystem::create_directory(folder_.Path() + "logs.nmea");
  // The message's first line is the program's own; the second says why.
  const Case cases[] = {
      {"no NMEA data", WriteFile("noise.nmea", "hello\r\nworld\r\n"),
       "Error: No NMEA data found in file.\nThe log holds no RMC or GGA sentence."},
      {"missing log", folder_.Path() + "gone.nmea",
       "Error: No NMEA data found in file.\nThere is no such file."},
      {"a folder", folder_.Path() + "logs.nmea",
       "Error: No NMEA data found in file.\nIt is a folder, not a file."},
      {"compressed", WriteFile("drive.nmea.gz", std::string("\x1F\x8B\x08\x00", 4) + "zzzz"),
       "Error: No NMEA data found in file.\nIt is not a text file: it holds binary or compressed "
       "data."},
      {"NUL bytes", WriteFile("dump.nmea", std::string("hello\0\0world\r\n", 14)),
       "Error: No NMEA data found in file.\nIt is not a text file: it holds binary or compressed "
       "data."},
      {"no navigation-log entry", WriteFile("route.navi.log", ""),
       "Error: No Navi Log data found in file.\nThe file is empty."},
      {"unreadable navigation-log position",
       WriteFile("bad.NAVI.LOG.txt",
                 "[entry_1]\ncontext=1\nposPlain_merc=east,north\nposMatched_merc=1,2\n"),
       "Error: error when parsing data\nentry_1: posPlain_merc \"east,north\" is not a position "
       "of two whole numbers."},
      {"document cannot be put in place", blocked,
       "Error: error when parsing data\nThe document could not be written: a folder stands in its "
       "place."},
  };
  TLorvaneForm& form = OpenWindow();
  // Repainting after every sentence lets the window handle events during each run; the one window
  // serves every case, so ExpectIdle after each also shows that a failure leaves nothing locked
  // for the next.
  form.SetProgressRepaintInterval(std::chrono::steady_clock::duration::zero());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Calls.clear();
    SetField(c.log);
    // Called directly and not through the button, since a path with no file behind it leaves
    // Convert disabled, as the file dialog test shows.
    form.ConvertButtonClick();
    // Exactly one call, the message, so a failed run never tries to open anything.
    EXPECT_EQ(ui_.Calls, std::vector<Call>{(Call{"message", c.message, "Lorvane"})});
    ExpectIdle(form);
  }
}

TEST_F(WindowTest, WhileConvertingTheButtonShowsProgressAndTheWindowIsLocked) {
  const std::string log = WriteFile("drive.nmea");
  TLorvaneForm& form = OpenWindow();
  form.SetProgressRepaintInterval(std::chrono::steady_clock::duration::zero());
  SetField(log);

  // Each default is the value the running window must not show, so a check that never ran fails on
  // every field and not only on taken.
  struct Snapshot {
    bool taken = false;
    std::string caption;
    bool convertEnabled = true;
    bool optionsEnabled = true;
    bool fieldEditable = true;
    bool dotsEnabled = true;
    bool busyCursor = false;
    bool helpEnabled = false;
  } during;
  // Queued before the click, this runs only if the conversion lets the event loop handle events;
  // the zero repaint interval above makes that happen after every sentence.
  wxTheApp->CallAfter([&] {
    during.taken = true;
    during.caption = form.ConvertButton->GetLabel().utf8_string();
    during.convertEnabled = form.ConvertButton->IsEnabled();
    during.optionsEnabled = form.MainMenu->IsEnabledTop(0);
    during.fieldEditable = form.GPSLogfileEdit->IsEditable();
    during.dotsEnabled = form.SelectFileButton->IsEnabled();
    during.busyCursor = form.GetCursor().IsOk();
    during.helpEnabled = form.MainMenu->IsEnabledTop(1);
  });
  ClickConvert();
  ASSERT_TRUE(during.taken) << "the conversion never let the window handle its events";
  // rfind from position 0 returns 0 only when the caption begins with this text, so this is a
  // prefix check and whatever follows the prefix is not compared.
  EXPECT_EQ(during.caption.rfind(
                "&Convert GPS log and open the KML file in Google Earth - scanning position ", 0),
            0u)
      << during.caption;
  EXPECT_FALSE(during.convertEnabled);
  EXPECT_FALSE(during.optionsEnabled);
  EXPECT_FALSE(during.fieldEditable);
  EXPECT_FALSE(during.dotsEnabled);
  EXPECT_TRUE(during.busyCursor);
  // Help stays usable during a run while everything that could start or change a conversion is
  // locked.
  EXPECT_TRUE(during.helpEnabled);
  ExpectIdle(form);
  EXPECT_EQ(ui_.Opened(), std::vector<std::string>{log + ".kml"});
}

TEST_F(WindowTest, FileDialogPutsTheChosenPathIntoTheFieldAndCancelLeavesIt) {
  const std::string log = WriteFile("chosen.nmea");
  TLorvaneForm& form = OpenWindow();
  const std::string typed = folder_.Path() + "typed";
  SetField(typed);

  // An empty ChosenFile makes the fake dialog report a cancel.
  ui_.ChosenFile.reset();  // Cancel
  ClickButton(form.SelectFileButton);
  EXPECT_EQ(FieldText(form), typed);
  // A typed path with no file behind it leaves Convert disabled.
  EXPECT_FALSE(form.ConvertButton->IsEnabled());

  // Cancel also applies the rule to a file that appeared meanwhile.
  WriteFile("typed");
  // Cancelling again checks the field once more: the text stays, and now that a file is there
  // Convert is enabled.
  form.SelectFileButtonClick();
  EXPECT_EQ(FieldText(form), typed);
  EXPECT_TRUE(form.ConvertButton->IsEnabled());

  ui_.ChosenFile = log;
  form.SelectFileButtonClick();
  EXPECT_EQ(FieldText(form), log);
  EXPECT_TRUE(form.ConvertButton->IsEnabled());
  // The three dialog uses were recorded, and none of them was an open, as the next line checks.
  EXPECT_EQ(ui_.Calls.size(), 3u);
  EXPECT_TRUE(ui_.Opened().empty()) << "choosing a file converts nothing";
}

TEST_F(WindowTest, HomepageOpensTheProgramsAddressWithTheShell) {
  TLorvaneForm& form = OpenWindow();
  // FindMenuItem looks the item up by menu and item label and returns wxNOT_FOUND if either is
  // missing, which the ASSERT turns into a plain failure.
  const int homepage = form.MainMenu->FindMenuItem("Help", "Homepage");
  ASSERT_NE(homepage, wxNOT_FOUND);
  ClickMenu(homepage);
  // The address goes through the same open call as documents, with an empty caption.
  EXPECT_EQ(ui_.Calls, std::vector<Call>{(Call{"open", std::string(kHomepageUrl), ""})});
}

// The site is what a user wonders about when the documents' icons stay
// empty: the Help menu says what it gives and how it is turned off and on.
TEST_F(WindowTest, TheWebSiteItemSaysWhatTheSiteIsForAndHowToTurnItOff) {
  TLorvaneForm& form = OpenWindow();
  const int item = form.MainMenu->FindMenuItem("Help", "The documents' web site");
  ASSERT_NE(item, wxNOT_FOUND);
  ClickMenu(item);
  ASSERT_EQ(ui_.Calls.size(), 1u);
  EXPECT_EQ(ui_.Calls[0].Kind, "message");
  const std::string& text = ui_.Calls[0].Text;
  // Each piece is looked for as a substring, so the message may word them freely around these
  // exact strings.
  for (const std::string& said :
       {std::string(kWebBaseUrl), std::string("icons"), std::string("lorvane-web"),
        std::string("systemctl --user disable --now lorvane-web.socket"),
        std::string("systemctl --user enable --now lorvane-web.socket")}) {
    EXPECT_NE(text.find(said), std::string::npos) << said << " is missing from:\n" << text;
  }
  EXPECT_EQ(ui_.Calls[0].Caption, "Lorvane");
  // The item only informs: one message and no open.
  EXPECT_TRUE(ui_.Opened().empty());
}

TEST_F(WindowTest, AboutShowsTheVersionInAMessageBox) {
  TLorvaneForm& form = OpenWindow();
  const int about = form.MainMenu->FindMenuItem("Help", "About Lorvane");
  ASSERT_NE(about, wxNOT_FOUND);
  ClickMenu(about);
  ASSERT_EQ(ui_.Calls.size(), 1u);
  EXPECT_EQ(ui_.Calls[0].Kind, "message");
  // The program name, one space and the version must appear together somewhere in the text.
  EXPECT_NE(ui_.Calls[0].Text.find(std::string("Lorvane ") + std::string(kProgramVersion)),
            std::string::npos);
  EXPECT_EQ(ui_.Calls[0].Caption, "Lorvane");
  EXPECT_TRUE(ui_.Opened().empty());
}

}  // namespace
}  // namespace lorvane::app
