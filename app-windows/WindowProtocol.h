// What another program may know of the Windows window: its class, the ids
// of its controls and menu items, and the one question it answers that a
// program outside it cannot read for itself (Windows gives no access to
// another process's menu). The test driver speaks to the window through
// these alone, by window messages.
#pragma once

#include <cstddef>

namespace lorvane::winapp {

// The main window's class name.
inline constexpr wchar_t kMainWindowClass[] = L"LorvaneMainWindow";

// Control ids, in the window's tab order after the two that take no focus.
enum ControlId : int {
  kParseLabelId = 100,
  kHeaderPictureId,
  kLogfileLabelId,
  kGPSLogfileEditId,
  kConvertButtonId,
  kSelectFileButtonId,
  kInfoMemoId,
};

// Menu command ids: the option items from kFirstOptionItemId on in the
// order of the option menu's table, then the other commands.
inline constexpr int kFirstOptionItemId = 1000;
inline constexpr int kExitLorvaneId = 900;
inline constexpr int kHomepageId = 901;
inline constexpr int kAboutLorvaneId = 902;
inline constexpr int kWebSiteId = 903;

// The id of the timer that converts the command line's log.
inline constexpr unsigned kAutoexecTimerId = 1;

// A registered message: sent with the handle of the asking window as its
// wParam, the main window answers it with a WM_COPYDATA message to that
// window whose dwData is kMenuDescriptionData and whose data is the menu
// bar, one UTF-8 line per entry in menu order:
//   depth TAB kind TAB caption TAB checked TAB enabled TAB id
// with kind "menu" (a submenu), "item" or "separator", checked and enabled
// as 0 or 1, and depth 0 for the menu bar's own entries.
inline constexpr wchar_t kDescribeMenuMessage[] = L"Lorvane.DescribeMenu";
inline constexpr std::size_t kMenuDescriptionData = 0x4C4D4E55;  // "LMNU"

}  // namespace lorvane::winapp
