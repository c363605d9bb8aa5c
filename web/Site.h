// The whole site as one pure function of the request target: which address
// answers, and what. The server hands every GET and HEAD request here.
#pragma once

#include <optional>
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
// The tab icon answers here and in the site's folder, where the pages link it.
inline constexpr std::string_view kSiteIconPath = "/favicon.ico";

struct SiteSettings {
  // The tile hosts that the map layer may send viewers to; the first one is
  // used when a query names none.
  std::vector<std::string> TileHosts;
  // The folder on disk that holds the icons and the README.
  std::string FilesFolder;
  std::string OpenStreetMapSiteUrl;
  std::string SourceUrl;
  std::string Version;
  // How many bytes of sky-plot pictures are kept for repeats (0 keeps none).
  std::size_t PictureCacheBytes = 64u << 20;
};

class Site {
 public:
  explicit Site(SiteSettings settings);

  // The answer to a GET of `target` (path and query, as the request line
  // holds it). Never throws for any target: a path that is not one of the
  // site's gives 404, one that tries to leave the folder ("..", "%2e%2e",
  // a '\\' or a NUL, even encoded) 400.
  Answer Respond(std::string_view target);

  // The same answer when it costs no drawing, else nothing: the answer to
  // `target` is then a sky plot not kept yet, which Respond draws in a few
  // milliseconds of a processor. A server answers the rest at once and
  // hands those to threads that may wait.
  std::optional<Answer> RespondWithoutDrawing(std::string_view target);

  const SiteSettings& Settings() const noexcept { return settings_; }

 private:
  // The answer, or nothing when it must be drawn and `mayDraw` is false.
  std::optional<Answer> Route(std::string_view target, bool mayDraw);
  std::optional<Answer> SkyPlot(std::string_view query, bool mayDraw);

  SiteSettings settings_;
  std::string copyrightUrl_;  // the map data's licence page, which the layer credits
  AnswerCache pictures_;
};

}  // namespace lorvane::web
