/*
 * Reads and writes each item's option through its member pointer, so one table entry drives both
 * the click and the check mark. A RadioFalse item reports its shared field inverted.
 */
#include "app/OptionMenu.h"

namespace lorvane::app {

void ApplyOptionClick(const OptionMenuItem& item, options::ConversionOptions& options) noexcept {
  bool& field = options.*(item.Field);
  switch (item.Kind) {
    case OptionItemKind::Toggle:
      field = !field;
      break;
    case OptionItemKind::RadioTrue:
      field = true;
      break;
    case OptionItemKind::RadioFalse:
      field = false;
      break;
  }
}

bool IsOptionItemChecked(const OptionMenuItem& item,
                         const options::ConversionOptions& options) noexcept {
  const bool field = options.*(item.Field);
  return item.Kind == OptionItemKind::RadioFalse ? !field : field;
}

std::string_view OptionSubmenuCaption(OptionSubmenu submenu) noexcept {
  for (const auto& entry : kOptionSubmenus) {
    if (entry.Submenu == submenu) return entry.Caption;
  }
  // Empty for None or for any value not in kOptionSubmenus.
  return {};
}

}  // namespace lorvane::app
