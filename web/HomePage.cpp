#include "web/HomePage.h"

#include <string>

#include "options/ConversionOptions.h"
#include "web/MarkupText.h"
#include "web/PageStyle.h"

namespace lorvane::web {
namespace {

constexpr std::string_view kWhatItDoes =
    "<h1>Lorvane</h1>"
    "<p>Lorvane turns the log that a GPS receiver writes (NMEA 0183 sentences) into a KML "
    "document that you look at in Google Earth. Every position becomes an icon on a stalk: its "
    "height shows the speed (or the altitude), its colour the number of satellites used (red up "
    "to 3, orange 4, yellow 5 or 6, green from 7), its size the HDOP, and a pop-up lists the "
    "position's data with a sky plot of its satellites. Two tracks join the positions, "
    "waypoints get a folder of their own, and a network link offers an OpenStreetMap layer. "
    "Logs of navigation devices (files whose path contains <code>.navi.log</code>) are "
    "converted too.</p>";

// The window's text is cut where it names how many options there are: the
// count comes from the options' own table, so the page grows with it.
constexpr std::string_view kWindowBeforeOptionCount =
    "<h2>The window</h2>"
    "<pre>lorvane\nlorvane my-drive.nmea</pre>"
    "<p>Type the log's path into <i>Log File</i>, pick it with <b>...</b>, or drop log files "
    "onto the window, and press <b>Convert GPS log and open the KML file in Google Earth</b>. "
    "The document is written next to the log (or into the temporary folder) and opened with "
    "the program that opens <code>.kml</code> files. The <i>Options</i> menu holds the ";

constexpr std::string_view kWindowAfterOptionCount =
    " options of the conversion: what the icon's height stands for, the units, which "
    "rows the pop-ups show, and more. A log named on the command line is converted at once, "
    "and the window then closes.</p>";

constexpr std::string_view kCommandLine =
    "<h2>The command line</h2>"
    "<pre>lorvane-convert [--defaults] [--option NAME=on|off]... [-j N] [-q] [--open] [--] "
    "LOG...</pre>"
    "<p>converts each log and prints the document's path, a tab and the number of positions. "
    "It starts from the options that the window stored; <code>--defaults</code> and "
    "<code>--option</code> change them for one run, and <code>lorvane-convert --help</code> "
    "lists them.</p>";

}  // namespace

Answer HomePage(const HomePageLinks& links) {
  std::string page;
  AppendPageHead(page, "Lorvane: GPS logs to Google Earth", links.Folder);
  page += kWhatItDoes;
  page += kWindowBeforeOptionCount;
  page += std::to_string(options::kOptionFields.size());
  page += kWindowAfterOptionCount;
  page += kCommandLine;

  const auto link = [&page, &links](std::string_view name, std::string_view text) {
    page += "<li><a href=\"";
    AppendMarkupEscaped(page, links.Folder);
    page += name;
    page += "\">";
    page += text;
    page += "</a></li>";
  };
  page +=
      "<h2>This site</h2><p>The documents link here, so that their pop-ups and layers "
      "work: <code>lorvane-web</code> serves</p><ul>";
  link("gpsposicon_circle.png", "the position icons");
  link("satviewimage.php4?Sat=1,5,45,120,38,0,12,10,300,0,", "the sky plot of each pop-up");
  link("satview.php4?Sat=1,5,45,120,38,0,12,10,300,0,&amp;time=12:00:00",
       "the satellite-view page behind its &#8220;more details&#8221;");
  page +=
      "<li>the OpenStreetMap layer at "
      "<code>/osm/OpenStreetMapLayerForGoogleEarth.php4</code></li></ul>";

  page += "<h2>Read on</h2><ul>";
  link("README.md", "the README: setting up, every option, the web site, the benchmarks");
  if (links.SourceUrl.empty()) {
    link("README.md", "the source code: the README says how to build it");
  } else {
    page += "<li><a href=\"";
    AppendMarkupEscaped(page, links.SourceUrl);
    page += "\">the source code</a></li>";
  }
  page += "</ul><footer>Lorvane ";
  AppendMarkupEscaped(page, links.Version);
  page += "</footer>";
  AppendPageTail(page);
  return KeptAnswer(kHtmlType, std::move(page), kKeepAnHour);
}

}  // namespace lorvane::web
