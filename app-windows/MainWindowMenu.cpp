// The main window's menu bar on Windows: the Options menu built from the
// table of option items, the Help menu, the check marks, and the
// description of it all that the window gives to a program that asks.
#include <map>
#include <string>

#include "app-windows/MainWindow.h"
#include "app-windows/WindowProtocol.h"
#include "platform/WideText.h"

namespace lorvane::winapp {
namespace {

using app::OptionItemKind;
using app::OptionSubmenu;

constexpr int OptionItemId(std::size_t index) {
  return kFirstOptionItemId + static_cast<int>(index);
}

void AppendItem(HMENU menu, int id, std::string_view caption) {
  ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id),
                platform::WideFromUtf8(caption).c_str());
}

// One line of the menu's description (see WindowProtocol.h).
void DescribeMenu(HMENU menu, int depth, std::string& lines) {
  const int count = ::GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    wchar_t caption[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    item.dwTypeData = caption;
    item.cch = static_cast<UINT>(std::size(caption) - 1);
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item)) continue;
    const char* kind = (item.fType & MFT_SEPARATOR) != 0 ? "separator"
                       : item.hSubMenu != nullptr        ? "menu"
                                                         : "item";
    lines += std::to_string(depth);
    lines += '\t';
    lines += kind;
    lines += '\t';
    lines += platform::Utf8FromWide(caption);
    lines += '\t';
    lines += (item.fState & MFS_CHECKED) != 0 ? '1' : '0';
    lines += '\t';
    // A separator is never chosen: whether the system calls it disabled
    // says nothing.
    const bool enabled = (item.fType & MFT_SEPARATOR) != 0 || (item.fState & MFS_DISABLED) == 0;
    lines += enabled ? '1' : '0';
    lines += '\t';
    // Only items have a command id; a submenu's entry holds its handle.
    lines += std::to_string(std::string_view(kind) == "item" ? item.wID : 0u);
    lines += '\n';
    if (item.hSubMenu != nullptr) DescribeMenu(item.hSubMenu, depth + 1, lines);
  }
}

}  // namespace

void TLorvaneForm::CreateMainMenu() {
  MainMenu = ::CreateMenu();
  optionsMenu_ = ::CreatePopupMenu();
  std::map<OptionSubmenu, HMENU> submenus;
  for (std::size_t index = 0; index < app::kOptionMenuItems.size(); ++index) {
    const app::OptionMenuItem& item = app::kOptionMenuItems[index];
    HMENU menu = optionsMenu_;
    if (item.Submenu != OptionSubmenu::None) {
      HMENU& submenu = submenus[item.Submenu];
      if (submenu == nullptr) {
        submenu = ::CreatePopupMenu();
        ::AppendMenuW(optionsMenu_, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                      platform::WideFromUtf8(app::OptionSubmenuCaption(item.Submenu)).c_str());
      }
      menu = submenu;
    }
    if (item.SeparatorBefore) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, OptionItemId(index), item.Caption);
    if (item.Kind != OptionItemKind::Toggle) {
      // A radio item shows a dot, not a tick, when it is the chosen one.
      MENUITEMINFOW radio{};
      radio.cbSize = sizeof radio;
      radio.fMask = MIIM_FTYPE;
      radio.fType = MFT_STRING | MFT_RADIOCHECK;
      ::SetMenuItemInfoW(menu, static_cast<UINT>(OptionItemId(index)), FALSE, &radio);
    }
  }
  ::AppendMenuW(optionsMenu_, MF_SEPARATOR, 0, nullptr);
  AppendItem(optionsMenu_, kExitLorvaneId, app::kExitCaption);

  helpMenu_ = ::CreatePopupMenu();
  AppendItem(helpMenu_, kHomepageId, app::kHomepageCaption);
  AppendItem(helpMenu_, kWebSiteId, app::kWebSiteCaption);
  AppendItem(helpMenu_, kAboutLorvaneId, app::kAboutCaption);

  ::AppendMenuW(MainMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(optionsMenu_),
                platform::WideFromUtf8(app::kOptionsMenuCaption).c_str());
  ::AppendMenuW(MainMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(helpMenu_),
                platform::WideFromUtf8(app::kHelpMenuCaption).c_str());
  ::SetMenu(window_, MainMenu);
}

void TLorvaneForm::OptionItemClick(std::size_t index) {
  // The whole Options menu is off while a conversion runs; a click that
  // comes in anyway (a message from outside) changes nothing.
  if (state_.Converting()) return;
  app::ApplyOptionClick(app::kOptionMenuItems[index], options_);
  ShowOptionMarks();
}

void TLorvaneForm::ShowOptionMarks() {
  for (std::size_t index = 0; index < app::kOptionMenuItems.size(); ++index) {
    const bool checked = app::IsOptionItemChecked(app::kOptionMenuItems[index], options_);
    ::CheckMenuItem(MainMenu, static_cast<UINT>(OptionItemId(index)),
                    MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

void TLorvaneForm::SetOptionsMenuEnabled(bool enabled) {
  ::EnableMenuItem(MainMenu, 0, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  ::DrawMenuBar(window_);
}

void TLorvaneForm::DescribeMenuTo(HWND asker) const {
  if (asker == nullptr || !::IsWindow(asker)) return;
  std::string lines;
  DescribeMenu(MainMenu, 0, lines);
  COPYDATASTRUCT data{};
  data.dwData = kMenuDescriptionData;
  data.cbData = static_cast<DWORD>(lines.size());
  data.lpData = lines.data();
  ::SendMessageW(asker, WM_COPYDATA, reinterpret_cast<WPARAM>(window_),
                 reinterpret_cast<LPARAM>(&data));
}

}  // namespace lorvane::winapp
