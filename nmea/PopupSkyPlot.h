// What a self-contained document's pop-up shows of its position's sky
// without the site: the sky plot as inline SVG and, below it, the table of
// the satellites that the site's page lists.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::nmea {

class PopupSkyPlot {
 public:
  // The plot and the table of the satellites of `satelliteList` (the list
  // as the satellite-view addresses carry it, "1,5,45,120,38,"). Seconds in
  // a row often see the same sky: the texts of the list asked for before
  // are kept and given again when it comes once more. Valid until the next
  // call.
  struct Texts {
    const std::string& Svg;    // an <svg> 100 pixels square
    const std::string& Table;  // a <TABLE>, its rows in the site's order
  };
  Texts For(std::string_view satelliteList);

 private:
  bool known_ = false;  // whether the texts below are those of list_
  std::string list_;
  std::string svg_;
  std::string table_;
};

}  // namespace lorvane::nmea
