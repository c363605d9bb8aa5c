// The Windows window, run for real under Wine on a virtual display and
// driven from this program through window messages: what it shows, what its
// option items do and store, and the documents it writes, which must equal
// those of lorvane-convert.exe byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"
#include "app-windows/WindowProtocol.h"
#include "app/FormDesign.h"
#include "app/OptionMenu.h"
#include "options/ConversionOptions.h"
#include "platform/FileSystem.h"
#include "platform/WideText.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace lorvane::winapp {
namespace {

using support::ReadFileBytes;

const std::string kSampleLog = ReadFileBytes(LORVANE_TEST_DATA_DIR "/realistic.nmea");

class WindowsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ForgetStoredOptions(); }
  void TearDown() override { ForgetStoredOptions(); }

  // Waits until the window is idle again after a conversion: the button
  // shows its own caption and the Options menu is on.
  static bool BackToIdle(const RunningWindow& window) {
    return WaitFor([&] {
      const std::vector<MenuLine> menu = window.Menu();
      return window.Text(window.Control(kConvertButtonId)) == app::kConvertCaption &&
             !menu.empty() && menu.front().Enabled;
    });
  }

  // The document that lorvane-convert.exe writes for the same log, under
  // the same stored options, in a folder of its own.
  static std::string ConverterDocument(const std::string& name, const std::string& bytes) {
    support::ScopedTempFolder folder;
    const std::string log = folder.WriteFile(name, bytes);
    const support::ProgramResult result = support::RunProgram(LORVANE_CONVERT_PROGRAM, {log});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return ReadFileBytes(log + ".kml");
  }

  support::ScopedTempFolder folder_;
};

// The menu that the shared table describes, as the window shows it.
std::vector<MenuLine> DesignedMenu(const options::ConversionOptions& options) {
  std::vector<MenuLine> lines;
  lines.push_back({0, "menu", std::string(app::kOptionsMenuCaption), false, true, 0});
  app::OptionSubmenu open = app::OptionSubmenu::None;
  for (std::size_t index = 0; index < app::kOptionMenuItems.size(); ++index) {
    const app::OptionMenuItem& item = app::kOptionMenuItems[index];
    if (item.Submenu != app::OptionSubmenu::None && item.Submenu != open) {
      lines.push_back(
          {1, "menu", std::string(app::OptionSubmenuCaption(item.Submenu)), false, true, 0});
    }
    open = item.Submenu;
    const int depth = item.Submenu == app::OptionSubmenu::None ? 1 : 2;
    if (item.SeparatorBefore) lines.push_back({depth, "separator", "", false, true, 0});
    lines.push_back({depth, "item", std::string(item.Caption),
                     app::IsOptionItemChecked(item, options), true,
                     kFirstOptionItemId + static_cast<int>(index)});
  }
  lines.push_back({1, "separator", "", false, true, 0});
  lines.push_back({1, "item", std::string(app::kExitCaption), false, true, kExitLorvaneId});
  lines.push_back({0, "menu", std::string(app::kHelpMenuCaption), false, true, 0});
  lines.push_back({1, "item", std::string(app::kHomepageCaption), false, true, kHomepageId});
  lines.push_back({1, "item", std::string(app::kWebSiteCaption), false, true, kWebSiteId});
  lines.push_back({1, "item", std::string(app::kAboutCaption), false, true, kAboutLorvaneId});
  return lines;
}

TEST_F(WindowsWindowTest, ShowsTheDesignsControlsTextsPlacesAndMenu) {
  RunningWindow window;
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_EQ(window.Text(window.Window()), app::kFormCaption);

  std::string memo;
  for (std::size_t line = 0; line < app::kInfoMemoLines.size(); ++line) {
    if (line > 0) memo += "\r\n";
    memo += app::kInfoMemoLines[line];
  }
  struct ControlCase {
    int id;
    const app::ControlPlace* place;
    std::string text;
  };
  const ControlCase controls[] = {
      {kHeaderPictureId, &app::kHeaderPicture, ""},
      {kParseLabelId, &app::kParseLabel, std::string(app::kParseLabelCaption)},
      {kInfoMemoId, &app::kInfoMemo, memo},
      {kLogfileLabelId, &app::kLogfileLabel, std::string(app::kLogfileLabelCaption)},
      {kGPSLogfileEditId, &app::kGPSLogfileEdit, ""},
      {kSelectFileButtonId, &app::kSelectFileButton, std::string(app::kSelectFileCaption)},
      {kConvertButtonId, &app::kConvertButton, std::string(app::kConvertCaption)},
  };
  RECT client{};
  ::GetClientRect(window.Window(), &client);
  // Wine's screen has 96 pixels per inch: the design's own size.
  EXPECT_EQ(client.right, app::kDesignClientWidth);
  EXPECT_EQ(client.bottom, app::kDesignClientHeight);
  for (const ControlCase& c : controls) {
    SCOPED_TRACE(c.place->Name);
    const HWND control = window.Control(c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(window.Text(control), c.text);
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, window.Window(), reinterpret_cast<POINT*>(&rect), 2);
    const app::Rect designed = app::PlaceControl(*c.place, 1.0, client.right, client.bottom);
    EXPECT_EQ(rect.left, designed.Left);
    EXPECT_EQ(rect.top, designed.Top);
    EXPECT_EQ(rect.bottom - rect.top, designed.Height);
    // The label may grow to its caption.
    if (c.id == kLogfileLabelId) {
      EXPECT_GE(rect.right - rect.left, designed.Width);
    } else {
      EXPECT_EQ(rect.right - rect.left, designed.Width);
    }
  }
  EXPECT_FALSE(::IsWindowEnabled(window.Control(kConvertButtonId))) << "an empty field";
  EXPECT_EQ(window.Menu(), DesignedMenu(options::ConversionOptions()));
}

TEST_F(WindowsWindowTest, OptionItemsToggleAndAreStoredWhenTheWindowCloses) {
  RunningWindow window;
  ASSERT_NE(window.Window(), nullptr);
  options::ConversionOptions expected;
  // Every item once, in table order: each toggle flips, each radio item
  // chooses its value.
  for (std::size_t index = 0; index < app::kOptionMenuItems.size(); ++index) {
    const app::OptionMenuItem& item = app::kOptionMenuItems[index];
    SCOPED_TRACE(item.Name);
    window.ChooseMenuItem(kFirstOptionItemId + static_cast<int>(index));
    app::ApplyOptionClick(item, expected);
    EXPECT_TRUE(WaitFor([&] { return window.Menu() == DesignedMenu(expected); }, 5s));
  }
  window.Close();
  EXPECT_EQ(window.WaitForExit(), 0u);
  std::vector<std::pair<std::string, DWORD>> wanted;
  for (const options::OptionField& field : options::kOptionFields) {
    wanted.emplace_back(std::string(field.Name), expected.*(field.Field) ? 1u : 0u);
  }
  EXPECT_EQ(StoredOptions(), wanted);
}

TEST_F(WindowsWindowTest, StartsWithTheStoredOptions) {
  {
    RunningWindow first;
    first.ChooseMenuItem(kFirstOptionItemId + 0);  // the first toggle: off
    first.Close();
    ASSERT_EQ(first.WaitForExit(), 0u);
  }
  RunningWindow second;
  options::ConversionOptions expected;
  app::ApplyOptionClick(app::kOptionMenuItems[0], expected);
  EXPECT_EQ(second.Menu(), DesignedMenu(expected));
}

TEST_F(WindowsWindowTest, ConvertsTheLogOfTheFieldAsTheConverterDoesAndOpensIt) {
  const RecordingViewer viewer(folder_.Path() + "opened.txt");
  const std::string log = folder_.WriteFile("drive.nmea", kSampleLog);
  RunningWindow window;
  ASSERT_NE(window.Window(), nullptr);
  window.SetText(window.Control(kGPSLogfileEditId), log);
  EXPECT_EQ(window.Text(window.Control(kGPSLogfileEditId)), log);
  ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(window.Control(kConvertButtonId)); }));
  window.ClickButton(kConvertButtonId);
  ASSERT_TRUE(WaitFor([&] { return !viewer.Opened().empty(); }))
      << "the document was not handed to the program that opens .kml files";
  EXPECT_EQ(viewer.Opened(), std::vector<std::string>{log + ".kml"});
  EXPECT_TRUE(BackToIdle(window));
  EXPECT_EQ(ReadFileBytes(log + ".kml"), ConverterDocument("drive.nmea", kSampleLog));
  window.Close();
  EXPECT_EQ(window.WaitForExit(), 0u);
}

TEST_F(WindowsWindowTest, ConvertsALogWhoseNameIsNoAscii) {
  const RecordingViewer viewer(folder_.Path() + "opened.txt");
  const std::string name =
      "Z\xC3\xBCrich-\xC3\x98"
      "deg\xC3\xA5rd.nmea";  // Zürich-Ødegård
  const std::string log = folder_.WriteFile(name, kSampleLog);
  RunningWindow window;
  ASSERT_NE(window.Window(), nullptr);
  window.SetText(window.Control(kGPSLogfileEditId), log);
  ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(window.Control(kConvertButtonId)); }))
      << "the window does not find the file";
  window.ClickButton(kConvertButtonId);
  ASSERT_TRUE(WaitFor([&] { return !viewer.Opened().empty(); }));
  EXPECT_EQ(viewer.Opened(), std::vector<std::string>{log + ".kml"});
  EXPECT_TRUE(BackToIdle(window));
  EXPECT_EQ(ReadFileBytes(log + ".kml"), ConverterDocument(name, kSampleLog));
}

TEST_F(WindowsWindowTest, ALogOnTheCommandLineIsConvertedAndTheProgramEndsWithoutStoring) {
  const RecordingViewer viewer(folder_.Path() + "opened.txt");
  const std::string log = folder_.WriteFile("start.nmea", kSampleLog);
  RunningWindow window({log});
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_EQ(window.Text(window.Control(kGPSLogfileEditId)), log);
  EXPECT_EQ(window.WaitForExit(), 0u);
  EXPECT_EQ(viewer.Opened(), std::vector<std::string>{log + ".kml"});
  EXPECT_TRUE(platform::RegularFileExists(log + ".kml"));
  EXPECT_TRUE(StoredOptions().empty()) << "a command-line start stores no options";
}

TEST_F(WindowsWindowTest, TheEndOfTheSessionStoresTheOptionsAndStopsARunningConversion) {
  // A log long enough to be caught in the middle of its conversion.
  std::string longLog;
  while (longLog.size() < (64u << 20)) longLog += kSampleLog;
  const std::string log = folder_.WriteFile("long.nmea", longLog);
  RunningWindow window;
  ASSERT_NE(window.Window(), nullptr);
  window.ChooseMenuItem(kFirstOptionItemId + 0);
  window.SetText(window.Control(kGPSLogfileEditId), log);
  ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(window.Control(kConvertButtonId)); }));
  window.ClickButton(kConvertButtonId);
  ASSERT_TRUE(WaitFor([&] {
    return window.Text(window.Control(kConvertButtonId)) != app::kConvertCaption;
  })) << "no progress shown";
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(window.Window(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer);
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "the window never refuses the end";
  ::SendMessageTimeoutW(window.Window(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 10000, &answer);
  EXPECT_EQ(window.WaitForExit(), 0u);
  EXPECT_FALSE(platform::RegularFileExists(log + ".kml")) << "the stopped document is kept";
  EXPECT_FALSE(folder_.HasNameStartingWith(".long.nmea.kml.part-")) << "its part file is left";
  const std::vector<std::pair<std::string, DWORD>> stored = StoredOptions();
  ASSERT_EQ(stored.size(), options::kOptionFields.size());
  EXPECT_EQ(stored.front().second, 0u) << "the option changed before the end is stored";
}

}  // namespace
}  // namespace lorvane::winapp

int main(int argc, char** argv) {
  // Started by the shell as the viewer of .kml files, it notes what it was
  // asked to open and ends.
  if (lorvane::winapp::RunAsRecordingViewer(lorvane::platform::WideCommandLineParameters())) {
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
