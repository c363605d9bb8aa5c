// lorvane-web run for real on the loopback: every address that a converted
// document holds, caching, the access log, the signals and a busy port.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include "lorvane/WebAddresses.h"

#include "support/ChildProgram.h"
#include "web/HttpProbe.h"
#include "web/MapLayerDocument.h"
#include "web/PngPicture.h"
#include "web/RunningSite.h"
#include "web/SampleAddresses.h"

namespace lorvane::webtest {
namespace {

// Everything before the first '?'. With no '?', find gives npos and substr keeps the whole
// address.
std::string_view PathOf(std::string_view address) { return address.substr(0, address.find('?')); }

// The picture script is named .php4 but must be served as PNG. The map layer script gets the KML
// type, and everything else, the satview.php4 page included, is UTF-8 HTML.
std::string ExpectedType(std::string_view path) {
  if (path.ends_with(".png") || path.ends_with("satviewimage.php4")) return "image/png";
  if (path.ends_with("OpenStreetMapLayerForGoogleEarth.php4"))
    return "application/vnd.google-earth.kml+xml";
  return "text/html; charset=utf-8";
}

// Every address that the converted sample document refers to must answer 200 with the type that
// its path calls for. Position pictures must decode at 200 by 200, and the map layer must parse as
// well-formed.
TEST(WebServer, AnswersEveryAddressOfTheSampleDocument) {
  const auto addresses = SampleDocumentSiteAddresses();
  // Icons, the statistics' link to the site, one page and one picture per
  // position, the map layer: far more than a handful.
  ASSERT_GT(addresses.size(), 100u);
  RunningSite site({"--quiet"});
  std::set<std::string> paths;
  for (const auto& address : addresses) {
    SCOPED_TRACE(address);
    const HttpReply reply = Get(site.Port(), address);
    ASSERT_EQ(reply.Status, 200);
    const std::string_view path = PathOf(address);
    paths.insert(std::string(path));
    EXPECT_EQ(reply.Header("content-type"), ExpectedType(path));
    if (path.ends_with("satviewimage.php4")) {
      const auto picture = DecodePng(reply.Body);
      ASSERT_TRUE(picture.Decoded);
      EXPECT_EQ(picture.Width, 200);
      EXPECT_EQ(picture.Height, 200);
    } else if (path.ends_with(".png")) {
      EXPECT_TRUE(DecodePng(reply.Body).Decoded);
    } else if (path.ends_with(".php4") && !path.ends_with("satview.php4")) {
      EXPECT_TRUE(ParseMapLayer(reply.Body).WellFormed);
    }
  }
  // The document uses exactly these five paths and no others.
  EXPECT_EQ(paths, (std::set<std::string>{"/lorvane/", "/lorvane/gpsposicon_rect.png",
                                          "/lorvane/satview.php4", "/lorvane/satviewimage.php4",
                                          "/osm/OpenStreetMapLayerForGoogleEarth.php4"}));
}

// If the document holds several layer links, the last one is kept.
TEST(WebServer, TheDocumentsMapLayerCoversTheViewThatAViewerAppends) {
  std::string link;
  for (const auto& address : SampleDocumentSiteAddresses()) {
    if (PathOf(address).ends_with("OpenStreetMapLayerForGoogleEarth.php4")) link = address;
  }
  ASSERT_FALSE(link.empty());
  // The view is appended directly after the link, so the link must already end in '&'.
  ASSERT_EQ(link.back(), '&') << "a viewer appends the box to the link as it stands";
  RunningSite site({"--quiet"});
  const web::GeoBox view{11.50, 48.12, 11.54, 48.15};
  const HttpReply reply = Get(site.Port(), link + "BBOX=11.50,48.12,11.54,48.15");
  ASSERT_EQ(reply.Status, 200);
  const auto layer = ParseMapLayer(reply.Body);
  ASSERT_TRUE(layer.WellFormed);
  ASSERT_FALSE(layer.Overlays.empty());
  // The layer keeps the same 64-tile limit that the CoverBox checks use, and with no --tile-host
  // its overlays point at the default tile host.
  EXPECT_LE(layer.Overlays.size(), 64u);
  EXPECT_TRUE(OverlaysCover(layer.Overlays, view));
  EXPECT_EQ(layer.Overlays.front().Href.rfind("https://tile.openstreetmap.org/", 0), 0u);
}

// The first reply must carry an ETag, a max-age and nosniff. Sending that tag back gives a 304
// with no body and the same tag. Any other tag gives the full 200 with identical bytes.
TEST(WebServer, ACacheMayKeepPicturesAndAskAgainByTag) {
  RunningSite site({"--quiet"});
  const std::string picture = "/lorvane/satviewimage.php4?Sat=1,5,45,120,38,0,12,10,300,0,";
  const HttpReply first = Get(site.Port(), picture);
  ASSERT_EQ(first.Status, 200);
  const std::string tag = first.Header("etag");
  ASSERT_FALSE(tag.empty());
  EXPECT_NE(first.Header("cache-control").find("max-age="), std::string::npos);
  EXPECT_EQ(first.Header("x-content-type-options"), "nosniff");

  const HttpReply again = Get(site.Port(), picture, "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(again.Status, 304);
  EXPECT_TRUE(again.Body.empty());
  EXPECT_EQ(again.Header("etag"), tag);

  const HttpReply changed = Get(site.Port(), picture, "If-None-Match: \"0000000000000000\"\r\n");
  EXPECT_EQ(changed.Status, 200);
  EXPECT_EQ(changed.Body, first.Body);

  // A raw HEAD request must report the body's length without sending the body.
  const HttpReply head = Exchange(
      site.Port(), "HEAD " + picture + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(head.Status, 200);
  EXPECT_TRUE(head.Body.empty());
  EXPECT_EQ(head.Header("content-length"), std::to_string(first.Body.size()));
}

// Pages carry a content security policy of default-src 'none'. BaseSide is accepted only for the
// host given with --tile-host or for the default tile host; any other host is refused with 400.
TEST(WebServer, PagesForbidScriptsAndTheLayerSendsNoOneToAStrangersHost) {
  RunningSite site({"--quiet", "--tile-host", "tiles.example.net"});
  const HttpReply page = Get(site.Port(), "/lorvane/satview.php4?Sat=1,5,45,120,38,");
  EXPECT_NE(page.Header("content-security-policy").find("default-src 'none'"), std::string::npos);
  const std::string layer =
      "/osm/OpenStreetMapLayerForGoogleEarth.php4?BBOX=11.4,48.1,11.6,48.2&BaseSide=";
  EXPECT_EQ(Get(site.Port(), layer + "tiles.example.net").Status, 200);
  EXPECT_EQ(Get(site.Port(), layer + "tile.openstreetmap.org").Status, 200);
  EXPECT_EQ(Get(site.Port(), layer + "evil.example").Status, 400);
}

// Without --quiet, each request is logged to standard output by the time Stop returns, in UTC. The
// /health body is 3 bytes. The quotes in the request target come out escaped as \x22. With
// --quiet, nothing is logged.
TEST(WebServer, LogsEachRequestInTheCommonLogFormatUnlessQuiet) {
  RunningSite loud;
  ASSERT_EQ(Get(loud.Port(), "/health").Status, 200);
  ASSERT_EQ(Get(loud.Port(), "/nothing-here?a=\"b\"").Status, 404);
  const auto ended = loud.Stop();
  const std::regex line(
      R"(127\.0\.0\.1 - - \[\d\d/\w\w\w/\d{4}:\d\d:\d\d:\d\d \+0000\] "GET /health HTTP/1\.1" 200 3
127\.0\.0\.1 - - \[[^\]]+\] "GET /nothing-here\?a=\\x22b\\x22 HTTP/1\.1" 404 \d+
)");
  EXPECT_TRUE(std::regex_match(ended.out, line)) << ended.out;

  RunningSite quiet({"--quiet"});
  ASSERT_EQ(Get(quiet.Port(), "/health").Status, 200);
  EXPECT_EQ(quiet.Stop().out, "");
}

// Port 0 lets the system choose the port. The loop waits up to 1000 × 10 ms for "serving" on
// standard error, so the signal reaches a server that is already up. Both signals must end the
// server with exit code 0 and the stopped message.
TEST(WebServer, EndsCleanlyOnSigintAndSigterm) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    support::ChildProgram server(LORVANE_WEB_PROGRAM, {"--listen", "127.0.0.1:0", "--quiet"});
    for (int tries = 0;
         tries < 1000 && server.ErrorOutputSoFar().find("serving") == std::string::npos; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(server.Pid(), signal);
    const auto ended = server.Wait();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_NE(ended.err.find("lorvane-web: stopped"), std::string::npos) << ended.err;
  }
}

// A second server on the same port exits with 1 and names the address, and the first one keeps
// answering.
TEST(WebServer, APortInUseIsAClearError) {
  RunningSite first({"--quiet"});
  const auto second = support::RunChild(LORVANE_WEB_PROGRAM,
                                        {"--listen", "127.0.0.1:" + std::to_string(first.Port())});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:" + std::to_string(first.Port()) +
                            ": the port is in use"),
            std::string::npos)
      << second.err;
  // The first one still serves, alone.
  EXPECT_EQ(Get(first.Port(), "/health").Status, 200);
}

// A bad option exits with 2, while --help and --version exit with 0. The version output is exactly
// the name, kProgramVersion and a newline.
TEST(WebServer, AWrongCommandLineSaysWhy) {
  const auto refused = support::RunChild(LORVANE_WEB_PROGRAM, {"--tile-host", "evil.example/x"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("--tile-host needs a plain host name"), std::string::npos);
  const auto help = support::RunChild(LORVANE_WEB_PROGRAM, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: lorvane-web"), std::string::npos);
  const auto version = support::RunChild(LORVANE_WEB_PROGRAM, {"--version"});
  EXPECT_EQ(version.out, "lorvane-web " + std::string(kProgramVersion) + "\n");
}

}  // namespace
}  // namespace lorvane::webtest
