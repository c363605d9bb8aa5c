// The Options menu: its tree, its check marks and what closing stores.
#include <wx/menu.h>

#include "WindowTesting.h"
#include "app/OptionMenu.h"
#include "options/OptionsStore.h"
#include "platform/RegistryFile.h"
#include "support/TempFolder.h"

namespace lorvane::app {
namespace {

// One line per menu entry: its kind, its caption, and for a check or radio
// item its mark; a submenu's entries follow it, indented.
void DescribeMenu(const wxMenu& menu, const std::string& indent, std::vector<std::string>& lines) {
  // Separators become "----"; check items get [x] or [ ], radio items (*) or ( ), and a submenu's
  // label ends in " >" with its entries two spaces deeper.
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    std::string line = indent;
    if (item->IsSeparator()) {
      lines.push_back(line + "----");
      continue;
    }
    if (item->IsCheck()) line += item->IsChecked() ? "[x] " : "[ ] ";
    if (item->IsRadio()) line += item->IsChecked() ? "(*) " : "( ) ";
    line += item->GetItemLabel().utf8_string();
    if (item->IsSubMenu()) line += " >";
    lines.push_back(line);
    if (item->IsSubMenu()) DescribeMenu(*item->GetSubMenu(), indent + "  ", lines);
  }
}

std::vector<std::string> DescribeMenuBar(const wxMenuBar& bar) {
  std::vector<std::string> lines;
  // Each top menu label sits at column 0, with its entries indented by two spaces below it.
  for (std::size_t index = 0; index < bar.GetMenuCount(); ++index) {
    lines.push_back(bar.GetMenuLabel(index).utf8_string());
    DescribeMenu(*bar.GetMenu(index), "  ", lines);
  }
  return lines;
}

// The store is empty here, so every mark shows a default option value, and the full tree with its
// order is compared at once.
TEST_F(WindowTest, MenuTreeShowsTheDefaultOptionsOnAFirstStart) {
  TLorvaneForm& form = OpenWindow();
  EXPECT_EQ(DescribeMenuBar(*form.MainMenu),
            (std::vector<std::string>{
                "&Options",
                "  [x] display \"GPS no fix positions\" in traces",
                "  [x] display \"GPS no fix positions\" as waypoints",
                "  properties in icon popups ... >",
                "    [x] time",
                "    [x] speed",
                "    [x] height",
                "    [x] number of satellites",
                "    [x] position of satellites",
                "    [x] HDOP",
                "    [x] available record sets",
                "  [ ] display OpenStreetMap layer",
                "  metric ... >",
                "    (*) Speed: km / h | Height: m",
                "    ( ) Speed: mph | Height: feet",
                "  height of icons represents ... >",
                "    (*) velocity at this position",
                "    ( ) geometric height at this position",
                "  ----",
                "  [x] start Google Earth after conversion",
                "  [ ] read all satellite systems (GN, GL, GA, GB, ...)",
                "  [ ] time stamps for Google Earth's time slider",
                "  [ ] a position for every fix (receivers faster than 1 Hz)",
                "  [ ] write a KMZ that works without the web site",
                "  ----",
                "  Exit Lorvane",
                "&Help",
                "  &Homepage",
                "  The documents' &web site",
                "  &About Lorvane",
            }));
}

TEST_F(WindowTest, CheckMarksShowTheStoredOptions) {
  // Stored values under the option names; only these six differ from a first start.
  optionsStore_.Values = {{"DisplayOpenStreetMapLayer", 1}, {"VelocityUnit_kmh", 0},
                          {"HeightRepresentsVelocity", 0},  {"IconInfo_HDOP", 0},
                          {"AllSatelliteSystems", 1},       {"TimeStamps", 1}};
  TLorvaneForm& form = OpenWindow();
  const std::vector<std::string> lines = DescribeMenuBar(*form.MainMenu);
  // Each line is looked for alone, so the order of the tree is not part of this test.
  for (const std::string expected :
       {"  [x] display OpenStreetMap layer", "    ( ) Speed: km / h | Height: m",
        "    (*) Speed: mph | Height: feet", "    ( ) velocity at this position",
        "    (*) geometric height at this position", "    [ ] HDOP", "    [x] time",
        "  [x] read all satellite systems (GN, GL, GA, GB, ...)",
        "  [x] time stamps for Google Earth's time slider",
        "  [ ] a position for every fix (receivers faster than 1 Hz)"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }
}

TEST_F(WindowTest, EveryOptionItemFlipsItsOptionAndItsMark) {
  TLorvaneForm& form = OpenWindow();
  for (const OptionMenuItem& item : kOptionMenuItems) {
    SCOPED_TRACE(std::string(item.Name));
    const int id = form.OptionItemId(item.Name);
    ASSERT_NE(id, wxID_NONE);
    // Two clicks per item: a toggle must flip back, and a radio item must stay set on the second
    // click.
    for (int click = 1; click <= 2; ++click) {
      const options::ConversionOptions before = form.Options();
      ClickMenu(id);
      // item.Field is a pointer to a bool member of ConversionOptions, read through the form's
      // current options.
      const bool field = form.Options().*(item.Field);
      switch (item.Kind) {
        case OptionItemKind::Toggle:
          EXPECT_EQ(field, !(before.*(item.Field)));
          break;
        case OptionItemKind::RadioTrue:
          EXPECT_TRUE(field);
          break;
        case OptionItemKind::RadioFalse:
          EXPECT_FALSE(field);
          break;
      }
      EXPECT_EQ(form.MainMenu->IsChecked(id), IsOptionItemChecked(item, form.Options()));
      // A radio item is checked after every click on it, whatever its partner showed before.
      if (item.Kind != OptionItemKind::Toggle) {
        EXPECT_TRUE(form.MainMenu->IsChecked(id)) << "click " << click;
      }
      // No other option moved.
      for (const auto& other : options::kOptionFields) {
        if (other.Field != item.Field) {
          EXPECT_EQ(form.Options().*(other.Field), before.*(other.Field)) << other.Name;
        }
      }
    }
  }
  // The radio partners lost their marks to the last click of each pair.
  EXPECT_FALSE(form.MainMenu->IsChecked(form.OptionItemId("kmh1")));
  EXPECT_FALSE(form.MainMenu->IsChecked(form.OptionItemId("velocityatthisposition1")));
}

// A value for each option that differs from its default in every other
// place, so that a field that was not written shows.
options::ConversionOptions Shuffled() {
  options::ConversionOptions options;
  // Every field at an even position in kOptionFields, starting with the first, is flipped from its
  // default.
  bool flip = true;
  for (const auto& field : options::kOptionFields) {
    if (flip) options.*(field.Field) = !(options.*(field.Field));
    flip = !flip;
  }
  return options;
}

options::ConversionOptions Inverse(const options::ConversionOptions& options) {
  options::ConversionOptions inverse;
  for (const auto& field : options::kOptionFields)
    inverse.*(field.Field) = !(options.*(field.Field));
  return inverse;
}

void ExpectStored(options::FakeRegistry& registry, const options::ConversionOptions& expected) {
  // One stored value per option field, no more and no fewer.
  ASSERT_EQ(registry.Values.size(), options::kOptionFields.size());
  // Starting from the opposite of every value shows any value not stored.
  options::ConversionOptions stored = Inverse(expected);
  options::LoadOptions(stored, registry);
  for (const auto& field : options::kOptionFields) {
    EXPECT_EQ(stored.*(field.Field), expected.*(field.Field)) << field.Name;
  }
}

TEST_F(WindowTest, ClosingSavesEveryOptionWhicheverWayItCloses) {
  const options::ConversionOptions wanted = Shuffled();
  enum class Way { CloseBox, ExitItem };
  // The close box and the Exit item must both store the options before the window goes.
  for (const Way way : {Way::CloseBox, Way::ExitItem}) {
    SCOPED_TRACE(way == Way::CloseBox ? "close box" : "Exit Lorvane");
    // The store is emptied before each pass, so what ExpectStored reads comes only from this
    // close.
    optionsStore_.Values.clear();
    TLorvaneForm& form = OpenWindow();
    for (const OptionMenuItem& item : kOptionMenuItems) {
      // Only items whose mark differs from the wanted state are clicked; for a radio pair that is
      // the partner that should end up checked.
      if (IsOptionItemChecked(item, form.Options()) != IsOptionItemChecked(item, wanted)) {
        ClickMenu(form.OptionItemId(item.Name));
      }
    }
    if (way == Way::CloseBox) {
      form.Close();
    } else {
      ClickMenu(form.MainMenu->FindMenuItem("Options", "Exit Lorvane"));
    }
    // Storing is checked only after the window is gone, which is when closing has finished.
    EXPECT_TRUE(PumpUntil(WindowGone));
    ExpectStored(optionsStore_, wanted);
  }
}

TEST_F(WindowTest, ClosingUnchangedOptionsStillWritesThemAll) {
  // Opening and closing with no click must still write every option, each at its default value.
  OpenWindow().Close();
  EXPECT_TRUE(PumpUntil(WindowGone));
  ExpectStored(optionsStore_, options::ConversionOptions{});
}

}  // namespace
}  // namespace lorvane::app
