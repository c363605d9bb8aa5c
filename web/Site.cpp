#include "web/Site.h"

#include <memory>
#include <optional>

#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotCanvas.h"
#include "web/HomePage.h"
#include "web/MapLayer.h"
#include "web/QueryText.h"
#include "web/SatelliteViewPage.h"
#include "web/ServedFolder.h"
#include "web/SiteIcon.h"

namespace lorvane::web {

// The sky plot's layout, colours and list are the skyplot library's.
using namespace skyplot;
namespace {

// A path that tries to name something outside the site: a segment "." or
// "..", a backslash (a separator elsewhere) or a NUL byte.
bool TriesToLeave(std::string_view path) noexcept {
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return true;
  }
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (segment == "." || segment == "..") return true;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return false;
}

Answer NotFound() { return PlainAnswer(404, "Nothing is served at this address."); }

}  // namespace

Site::Site(SiteSettings settings)
    : settings_(std::move(settings)), pictures_(settings_.PictureCacheBytes) {
  copyrightUrl_ = settings_.OpenStreetMapSiteUrl;
  if (!copyrightUrl_.empty() && copyrightUrl_.back() != '/') copyrightUrl_ += '/';
  copyrightUrl_ += "copyright";
}

Answer Site::Respond(std::string_view target) { return *Route(target, true); }

std::optional<Answer> Site::RespondWithoutDrawing(std::string_view target) {
  return Route(target, false);
}

std::optional<Answer> Site::Route(std::string_view target, bool mayDraw) {
  const std::size_t mark = target.find('?');
  const std::string_view rawPath = target.substr(0, mark);
  const std::string_view rawQuery =
      mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
  const auto path = PercentDecode(rawPath, false);
  if (!path || path->empty() || path->front() != '/') {
    return PlainAnswer(400, "The address cannot be read.");
  }
  if (TriesToLeave(*path)) return PlainAnswer(400, "The address leads outside the site.");

  if (*path == kPicturePath) return SkyPlot(rawQuery, mayDraw);
  if (*path == kPagePath)
    return SatelliteViewPage(Query::Read(rawQuery), settings_.OpenStreetMapSiteUrl);
  if (*path == kMapLayerPath) {
    return MapLayerDocument(Query::Read(rawQuery), settings_.TileHosts, copyrightUrl_);
  }
  if (*path == "/" || *path == kSiteFolder) {
    const std::string_view folder = *path == "/" ? kSiteFolder.substr(1) : std::string_view{};
    return HomePage({folder, settings_.SourceUrl, settings_.Version});
  }
  if (*path == kHealthPath) return PlainAnswer(200, "ok");
  if (*path == kSiteIconPath) return SiteIcon();
  if (path->starts_with(kSiteFolder)) {
    const std::string_view name = std::string_view(*path).substr(kSiteFolder.size());
    if (name == kSiteIconName) return SiteIcon();
    if (const auto bytes = ReadServedFile(settings_.FilesFolder, name)) {
      return KeptAnswer(*ServedContentType(name), std::move(*bytes), kKeepAnHour);
    }
  }
  return NotFound();
}

// Pictures are kept by the satellites they show, so that two texts of one
// list (one of them without its final comma, say) share a picture.
std::optional<Answer> Site::SkyPlot(std::string_view query, bool mayDraw) {
  const auto satellites = ReadSatelliteList(Query::Read(query).ValueOr("Sat"));
  const std::string key = SatelliteListText(satellites);
  if (const auto kept = pictures_.Find(key)) return *kept;
  if (!mayDraw) return std::nullopt;
  std::string png = DrawSkyPlotPng(satellites);
  if (png.empty()) return PlainAnswer(500, "The picture could not be drawn.");
  auto answer = std::make_shared<const Answer>(KeptAnswer(kPngType, std::move(png), kKeepLong));
  pictures_.Keep(key, answer);
  return *answer;
}

}  // namespace lorvane::web
