// The whole site as one pure function of the request target: which address
// answers, and what. The server hands every GET and HEAD request here.
#pragma once

#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

#include "web/Answer.h"
#include "web/AnswerCache.h"

namespace lorvane::web {

// The folder of the site's own files and pages, as `WebBaseUrl` names it.
inline constexpr std::string_view kSiteFolder = "/lorvane/";
inline constexpr std::string_view kPicturePath = "/lorvane/satviewimage.php4";
inline constexpr std::string_view kPagePath = "/lorvane/satview.php4";
inline constexpr std::string_view kMapLayerPath = "/osm/OpenStreetMapLayerForGoogleEarth.php4";
inline constexpr std::string_view kHealthPath = "/health";

struct SiteSettings {
  // The tile hosts that the map layer may send viewers to; the first one is
  // used when a query names none.
  std::vector<std::string> TileHosts;
  // The folder on disk that holds the icons and the README.
  std::string FilesFolder;
  std::string OpenStreetMapSiteUrl;
  std::string SourceUrl;
  std::string Version;
  // How many sky-plot pictures are kept for repeats (0 keeps none).
  std::size_t PictureCacheEntries = 512;
};

class Site {
 public:
  explicit Site(SiteSettings settings);

  // The answer to a GET of `target` (path and query, as the request line
  // holds it). Never throws for any target: a path that is not one of the
  // site's gives 404, one that tries to leave the folder ("..", "%2e%2e",
  // a '\\' or a NUL, even encoded) 400.
  Answer Respond(std::string_view target);

  const SiteSettings& Settings() const noexcept { return settings_; }

 private:
  Answer SkyPlot(std::string_view query);

  SiteSettings settings_;
  std::string copyrightUrl_;  // the map data's licence page, which the layer credits
  AnswerCache pictures_;
  // Drawing takes a processor for milliseconds: more drawings at once than
  // there are processors finish no sooner, and each holds its own canvas.
  std::counting_semaphore<> drawing_;
};

}  // namespace lorvane::web
