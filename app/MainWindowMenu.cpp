// The main window's menu bar: the Options menu built from the table of
// option items, and the Help menu.
#include <map>

#include "app/MainWindow.h"
#include "app/OptionMenu.h"
#include "app/WxText.h"

namespace lorvane::app {
namespace {

// Command ids of the menu items: the option items in table order, then the
// commands.
constexpr int kFirstOptionItemId = wxID_HIGHEST + 1;
// Command ids run on from the option items. With the 19 items of kOptionMenuItems, those items
// take kFirstOptionItemId to kFirstOptionItemId + 18, so kExitId is kFirstOptionItemId + 19 and
// the Help ids follow it without overlap.
constexpr int kExitId = kFirstOptionItemId + static_cast<int>(kOptionMenuItems.size());
constexpr int kHomepageId = kExitId + 1;
constexpr int kWebSiteId = kHomepageId + 1;
constexpr int kAboutId = kWebSiteId + 1;

}  // namespace

void TLorvaneForm::CreateMainMenu() {
  MainMenu = new wxMenuBar();
  optionsMenu_ = new wxMenu();
  // There is one submenu per OptionSubmenu value, made at its first item. It sits in the Options
  // menu where that item comes, and later items with the same value join it.
  std::map<OptionSubmenu, wxMenu*> submenus;
  for (std::size_t index = 0; index < kOptionMenuItems.size(); ++index) {
    const OptionMenuItem& item = kOptionMenuItems[index];
    wxMenu* menu = optionsMenu_;
    if (item.Submenu != OptionSubmenu::None) {
      wxMenu*& submenu = submenus[item.Submenu];
      if (submenu == nullptr) {
        submenu = new wxMenu();
        optionsMenu_->AppendSubMenu(submenu, ToWx(OptionSubmenuCaption(item.Submenu)));
      }
      menu = submenu;
    }
    if (item.SeparatorBefore) menu->AppendSeparator();
    const int id = kFirstOptionItemId + static_cast<int>(index);
    // optionItemIds_ keeps the index-to-id map that ShowOptionMarks and OptionItemId read.
    optionItemIds_[index] = id;
    menu->Append(id, ToWx(item.Caption), wxEmptyString,
                 item.Kind == OptionItemKind::Toggle ? wxITEM_CHECK : wxITEM_RADIO);
    // The lambda holds a reference into kOptionMenuItems, a constexpr array with static storage,
    // so the reference stays valid as long as the window.
    Bind(
        wxEVT_MENU, [this, &item](wxCommandEvent&) { OptionItemClick(item); }, id);
  }
  optionsMenu_->AppendSeparator();
  optionsMenu_->Append(kExitId, ToWx(kExitCaption));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ExitLorvane1Click(); }, kExitId);

  helpMenu_ = new wxMenu();
  helpMenu_->Append(kHomepageId, ToWx(kHomepageCaption));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Homepage1Click(); }, kHomepageId);
  helpMenu_->Append(kWebSiteId, ToWx(kWebSiteCaption));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { WebSite1Click(); }, kWebSiteId);
  helpMenu_->Append(kAboutId, ToWx(kAboutCaption));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { AboutLorvane1Click(); }, kAboutId);

  MainMenu->Append(optionsMenu_, ToWx(kOptionsMenuCaption));
  MainMenu->Append(helpMenu_, ToWx(kHelpMenuCaption));
  SetMenuBar(MainMenu);
}

void TLorvaneForm::OptionItemClick(const OptionMenuItem& item) {
  ApplyOptionClick(item, options_);
  // All marks are redone after a click, because a radio click also moves the mark off the other
  // item of its pair.
  ShowOptionMarks();
}

void TLorvaneForm::ShowOptionMarks() {
  for (std::size_t index = 0; index < kOptionMenuItems.size(); ++index) {
    const OptionMenuItem& item = kOptionMenuItems[index];
    const bool checked = IsOptionItemChecked(item, options_);
    // A radio item is unchecked by checking its partner; wx refuses to
    // uncheck one directly.
    if (item.Kind == OptionItemKind::Toggle || checked) {
      MainMenu->Check(optionItemIds_[index], checked);
    }
  }
}

int TLorvaneForm::OptionItemId(std::string_view name) const {
  for (std::size_t index = 0; index < kOptionMenuItems.size(); ++index) {
    if (kOptionMenuItems[index].Name == name) return optionItemIds_[index];
  }
  // Before CreateMainMenu runs, optionItemIds_ holds zeros, so a known name then yields 0.
  return wxID_NONE;
}

}  // namespace lorvane::app
