#include "skyplot/PictureKey.h"

#include <cmath>

#include "skyplot/WholeNumber.h"

namespace lorvane::skyplot {
namespace {

// Places in thousandths of a unit: a mark moves by more than that when its
// satellite moves by a degree.
void AppendPlace(std::string& out, double value) {
  AppendWholeNumber(out, static_cast<long long>(std::llround(value * 1000)));
  out += ',';
}

void AppendColor(std::string& out, const Rgb& color) {
  out += HexColor(color);
  out += ',';
}

}  // namespace

std::string DrawnMarksText(const std::vector<SkyPlotMark>& marks) {
  std::string text;
  for (const SkyPlotMark& mark : marks) {
    AppendPlace(text, mark.Centre.X);
    AppendPlace(text, mark.Centre.Y);
    AppendWholeNumber(text, static_cast<long long>(mark.System));
    text += mark.Used ? ",u," : ",n,";
    AppendColor(text, mark.Fill);
    AppendColor(text, mark.Outline);
    if (mark.Labelled) {
      AppendWholeNumber(text, mark.Prn);
      text += '@';
      AppendPlace(text, mark.LabelSize);
      AppendPlace(text, mark.LabelCentre.X);
      AppendPlace(text, mark.LabelCentre.Y);
    }
    text += ';';
  }
  return text;
}

std::uint64_t PictureHash(std::string_view text) noexcept {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : text) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string PictureKey(std::uint64_t hash) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i) {
    key[static_cast<std::size_t>(i)] = kHexDigits[hash & 0xf];
    hash >>= 4;
  }
  return key;
}

}  // namespace lorvane::skyplot
