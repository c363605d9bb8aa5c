// Which address answers what, and that nothing outside the site's folder
// can be reached.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "options/ConversionOptions.h"
#include "support/TempFolder.h"
#include "web/PngPicture.h"
#include "web/ServedFolder.h"
#include "web/Site.h"
#include "web/SiteIcon.h"

namespace lorvane::web {
namespace {

class SiteTest : public ::testing::Test {
 protected:
  SiteTest() {
    folder_.WriteFile("gpsposicon_rect.png", "\x89PNG rect");
    folder_.WriteFile("README.md", "# Lorvane\n");
    folder_.WriteFile("notes.txt", "not a served kind");
    outside_.WriteFile("secret.png", "secret");
    ::symlink((outside_.Path() + "secret.png").c_str(), (folder_.Path() + "link.png").c_str());
    ::mkdir((folder_.Path() + "folder.png").c_str(), 0755);
    ::mkfifo((folder_.Path() + "fifo.png").c_str(), 0644);
    folder_.WriteFile("huge.png", std::string(kMaxServedFileBytes + 1, 'x'));
  }

  Site MakeSite(std::size_t cacheBytes = 1u << 20) {
    SiteSettings settings;
    settings.TileHosts = {"tile.openstreetmap.org"};
    settings.FilesFolder = folder_.Path();
    settings.OpenStreetMapSiteUrl = "https://www.openstreetmap.org/";
    settings.Version = "1.5.0.7";
    settings.PictureCacheBytes = cacheBytes;
    return Site(settings);
  }

  support::ScopedTempFolder folder_;
  support::ScopedTempFolder outside_;
};

TEST_F(SiteTest, EachAddressAnswersWithItsType) {
  Site site = MakeSite();
  struct Case {
    const char* target;
    int status;
    std::string_view type;
  };
  const Case cases[] = {
      {"/", 200, kHtmlType},
      {"/lorvane/", 200, kHtmlType},
      {"/lorvane/satviewimage.php4?Sat=1,5,45,120,38,", 200, kPngType},
      {"/lorvane/satviewimage.php4", 200, kPngType},
      {"/lorvane/satviewimage.php4?Sat=garbage", 200, kPngType},
      {"/lorvane/satview.php4?Sat=1,5,45,120,38,&time=12:00:00", 200, kHtmlType},
      {"/osm/OpenStreetMapLayerForGoogleEarth.php4?Color=bbffffff&BaseSide=tile.openstreetmap.org&",
       200, kKmlType},
      {"/osm/OpenStreetMapLayerForGoogleEarth.php4?BaseSide=evil.example&BBOX=1,1,2,2", 400,
       kPlainType},
      {"/lorvane/gpsposicon_rect.png", 200, kPngType},
      {"/lorvane/README.md", 200, kPlainType},
      {"/health", 200, kPlainType},
      {"/favicon.ico", 200, kIconType},
      {"/lorvane/favicon.ico", 200, kIconType},
      {"/lorvane", 404, kPlainType},
      {"/lorvane/satview.php5", 404, kPlainType},
      {"/LORVANE/", 404, kPlainType},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const Answer answer = site.Respond(c.target);
    EXPECT_EQ(answer.Status, c.status);
    EXPECT_EQ(answer.ContentType, c.type);
    if (c.status == 200 && std::string_view(c.target) != "/health") {
      EXPECT_FALSE(answer.ETag.empty());
    }
  }
  EXPECT_EQ(site.Respond("/lorvane/gpsposicon_rect.png").Body, "\x89PNG rect");
}

TEST_F(SiteTest, NothingOutsideTheFolderCanBeReached) {
  Site site = MakeSite();
  struct Case {
    const char* target;
    int status;
  };
  const Case cases[] = {
      {"/lorvane/../../etc/passwd", 400},
      {"/lorvane/%2e%2e/%2e%2e/etc/passwd", 400},
      {"/lorvane/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", 400},
      {"/lorvane/./gpsposicon_rect.png", 400},
      {"/lorvane/..%5c..%5cetc%5cpasswd", 400},
      {"/lorvane/gpsposicon_rect.png%00.md", 400},
      {"/lorvane//etc/passwd", 404},
      {"/lorvane/%2Fetc%2Fpasswd", 404},
      {"/etc/passwd", 404},
      {"http://evil.example/lorvane/README.md", 400},
      {"lorvane/README.md", 400},
      {"", 400},
      {"/lorvane/%zz", 400},
      {"/lorvane/link.png", 404},    // a link, wherever it points
      {"/lorvane/folder.png", 404},  // not a regular file
      {"/lorvane/fifo.png", 404},
      {"/lorvane/huge.png", 404},
      {"/lorvane/notes.txt", 404},  // not a kind the site serves
      {"/lorvane/.hidden.png", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const Answer answer = site.Respond(c.target);
    EXPECT_EQ(answer.Status, c.status);
    EXPECT_EQ(answer.Body.find("secret"), std::string::npos);
  }
}

TEST_F(SiteTest, HomePageLinksRelativeToWhereItIsServed) {
  Site site = MakeSite();
  const std::string root = site.Respond("/").Body;
  const std::string folder = site.Respond("/lorvane/").Body;
  EXPECT_NE(root.find("href=\"lorvane/README.md\""), std::string::npos);
  EXPECT_NE(folder.find("href=\"README.md\""), std::string::npos);
  EXPECT_NE(root.find("lorvane-convert"), std::string::npos);
  EXPECT_NE(root.find("<h2>The window</h2>"), std::string::npos);
}

TEST_F(SiteTest, HomePageNamesHowManyOptionsTheTableHolds) {
  Site site = MakeSite();
  const std::string page = site.Respond("/").Body;
  EXPECT_NE(page.find("holds the " + std::to_string(options::kOptionFields.size()) + " options"),
            std::string::npos);
  EXPECT_EQ(page.find("thirteen"), std::string::npos);
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Browsers ask for /favicon.ico unasked; the pages link the copy in the
// site's folder relative to themselves. The folder on disk need not hold it.
TEST_F(SiteTest, TheTabIconIsAnIconOfThreeSizesWhereverItIsAsked) {
  Site site = MakeSite();
  const Answer root = site.Respond("/favicon.ico");
  const Answer folder = site.Respond("/lorvane/favicon.ico");
  EXPECT_EQ(root.Body, folder.Body);
  EXPECT_EQ(root.ETag, folder.ETag);
  EXPECT_FALSE(root.ETag.empty());
  EXPECT_EQ(root.CacheControl, site.Respond("/lorvane/gpsposicon_rect.png").CacheControl);

  // An ICO: reserved 0, type 1, a count, then a directory entry of 16 bytes
  // per picture that gives its size, length and offset; ours are PNGs.
  const std::string& icon = root.Body;
  ASSERT_GE(icon.size(), 6u);
  EXPECT_EQ(LittleEndian(icon, 0, 2), 0u);
  EXPECT_EQ(LittleEndian(icon, 2, 2), 1u);
  const std::uint32_t count = LittleEndian(icon, 4, 2);
  ASSERT_EQ(count, 3u);
  ASSERT_GE(icon.size(), 6u + 16u * count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t side = LittleEndian(icon, entry, 1);
    const std::uint32_t length = LittleEndian(icon, entry + 8, 4);
    const std::uint32_t offset = LittleEndian(icon, entry + 12, 4);
    SCOPED_TRACE(side);
    ASSERT_LE(std::size_t{offset} + length, icon.size());
    const auto picture = webtest::DecodePng(std::string_view(icon).substr(offset, length));
    ASSERT_TRUE(picture.Decoded);
    EXPECT_EQ(static_cast<std::uint32_t>(picture.Width), side);
    EXPECT_EQ(static_cast<std::uint32_t>(picture.Height), side);
  }

  EXPECT_NE(site.Respond("/").Body.find("<link rel=\"icon\" href=\"lorvane/favicon.ico\">"),
            std::string::npos);
  for (const char* page : {"/lorvane/", "/lorvane/satview.php4?Sat=1,5,45,120,38,"}) {
    SCOPED_TRACE(page);
    EXPECT_NE(site.Respond(page).Body.find("<link rel=\"icon\" href=\"favicon.ico\">"),
              std::string::npos);
  }
}

// A satellite at elevation 0 and azimuth 0 has no known place: the picture
// with it is the picture without it, down to the pixel.
TEST_F(SiteTest, ASatelliteWithoutAPlaceLeavesThePictureAsItWas) {
  Site site = MakeSite(0);
  const auto pixels = [&site](const std::string& list) {
    const auto picture =
        webtest::DecodePng(site.Respond("/lorvane/satviewimage.php4?Sat=" + list).Body);
    EXPECT_TRUE(picture.Decoded) << list;
    return picture.Pixels;
  };
  const std::string placed = "1,5,45,120,38,0,12,10,300,20,";
  const auto without = pixels(placed);
  EXPECT_EQ(pixels(placed + "1,9,0,0,45,"), without);
  EXPECT_EQ(pixels("0,9,0,0,30," + placed), without);
  EXPECT_EQ(pixels("1,9,0,0,45,0,7,0,0,0,"), pixels("")) << "only unplaced: no satellite data";
  EXPECT_NE(pixels(placed + "1,9,1,0,45,"), without) << "1 degree up is a place";
}

TEST_F(SiteTest, SameListSamePictureWhetherDrawnOrKept) {
  for (const std::size_t cacheBytes : {std::size_t{0}, std::size_t{1} << 20}) {
    SCOPED_TRACE(cacheBytes);
    Site site = MakeSite(cacheBytes);
    const Answer first = site.Respond("/lorvane/satviewimage.php4?Sat=1,5,45,120,38,");
    const Answer again =
        site.Respond("/lorvane/satviewimage.php4?Sat=1,5,45,120,38");  // final comma lost
    const Answer other =
        site.Respond("/lorvane/satviewimage.php4?Sat=1,5,45,120,45,");  // another colour
    EXPECT_EQ(first.Body, again.Body);
    EXPECT_EQ(first.ETag, again.ETag);
    EXPECT_NE(first.ETag, other.ETag);
    const auto picture = webtest::DecodePng(first.Body);
    EXPECT_EQ(picture.Width, 200);
    EXPECT_EQ(picture.Height, 200);
  }
}

TEST_F(SiteTest, OnlyAPictureNotKeptYetWaitsForADrawing) {
  Site site = MakeSite();
  const std::string picture = "/lorvane/satviewimage.php4?Sat=1,5,45,120,38,";
  EXPECT_FALSE(site.RespondWithoutDrawing(picture));
  const Answer drawn = site.Respond(picture);
  const auto kept = site.RespondWithoutDrawing(picture + "&AppVer=1");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Body, drawn.Body);
  EXPECT_EQ(kept->ETag, drawn.ETag);
  // Every other address answers at once, as Respond does.
  for (const char* target : {"/", "/health", "/lorvane/satview.php4?Sat=1,5,45,120,38,",
                             "/lorvane/gpsposicon_rect.png", "/nothing", "/../etc/passwd"}) {
    SCOPED_TRACE(target);
    const auto now = site.RespondWithoutDrawing(target);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Status, site.Respond(target).Status);
    EXPECT_EQ(now->Body, site.Respond(target).Body);
  }
  // Without a cache every picture waits.
  Site uncached = MakeSite(0);
  uncached.Respond(picture);
  EXPECT_FALSE(uncached.RespondWithoutDrawing(picture));
}

}  // namespace
}  // namespace lorvane::web
