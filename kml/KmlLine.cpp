#include "kml/KmlLine.h"

namespace lorvane::kml {
namespace {

bool IsBlankOrControl(char c) noexcept { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text) noexcept {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

void WriteKmlLine(KmlTarget& target, std::string_view text) {
  if (target.Trimmed()) text = Trim(text);
  if (!text.empty()) target.Append(text);
}

}  // namespace lorvane::kml
