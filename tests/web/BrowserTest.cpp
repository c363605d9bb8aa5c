// The satellite-view page in a real browser: Debian's chromium, headless,
// loads the page of one position of the sample document from lorvane-web.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "skyplot/SkyPlotLayout.h"
#include "support/ChildProgram.h"
#include "support/DocumentChecks.h"
#include "support/TempFolder.h"
#include "web/PngPicture.h"
#include "web/RunningSite.h"
#include "web/SampleAddresses.h"

namespace lorvane::webtest {
namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

// Runs chromium on `address` with `what` ("--dump-dom", "--screenshot=...")
// in a profile of its own; ends it when it takes longer than a minute.
support::ChildResult RunChromium(const std::string& what, const std::string& address) {
  support::ScopedTempFolder profile;
  support::ChildProgram chromium(
      kChromium,
      {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
       "--disable-background-networking", "--disable-component-update", "--disable-sync",
       "--hide-scrollbars", "--user-data-dir=" + profile.Path() + "profile",
       "--window-size=480,1500", what, address},
      {"HOME=" + profile.Path()});
  std::atomic<bool> done{false};
  std::thread watchdog([&chromium, &done] {
    for (int waited = 0; waited < 600 && !done; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!done) ::kill(chromium.Pid(), SIGKILL);
  });
  support::ChildResult result = chromium.Wait();
  done = true;
  watchdog.join();
  return result;
}

std::size_t Count(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat status {};
    ASSERT_EQ(::stat(kChromium, &status), 0)
        << "chromium is missing: make test installs it (scripts/install-deps.sh)";
    for (const auto& address : SampleDocumentSiteAddresses()) {
      if (address.rfind("/lorvane/satview.php4?", 0) == 0) {
        page_ = address;
        break;
      }
    }
    ASSERT_FALSE(page_.empty()) << "the sample document links no satellite-view page";
    const std::string list = page_.substr(page_.find("Sat=") + 4);
    const std::size_t commas = Count(list.substr(0, list.find('&')), ",");
    satellites_ = commas / 5;
  }

  RunningSite site_{{"--quiet"}};
  std::string page_;  // the address of one position's page, as the document writes it
  std::size_t satellites_ = 0;
};

TEST_F(Browser, ShowsTheSatelliteTableOfAPosition) {
  ASSERT_GT(satellites_, 3u);
  const auto loaded = RunChromium("--dump-dom", site_.Origin() + page_);
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  const std::string& dom = loaded.out;
  EXPECT_NE(dom.find("<h1>Satellites at "), std::string::npos) << dom.substr(0, 2000);
  EXPECT_EQ(Count(dom, "<tr class=\"satellite\">"), satellites_);
  EXPECT_NE(dom.find("<svg class=\"sky\""), std::string::npos);
  EXPECT_NE(dom.find("<th>Speed</th><td>"), std::string::npos);
  EXPECT_NE(dom.find("href=\"https://www.openstreetmap.org/?mlat="), std::string::npos);
}

// Kept as the README's picture of the page (docs/make-web-screenshot.sh
// copies it there).
TEST_F(Browser, TakesAScreenshotOfThePage) {
  ::mkdir(LORVANE_SCREENSHOT_DIR, 0755);
  const std::string picture = std::string(LORVANE_SCREENSHOT_DIR) + "/satellite-view.png";
  ::unlink(picture.c_str());
  const auto taken = RunChromium("--screenshot=" + picture, site_.Origin() + page_);
  ASSERT_EQ(taken.exitCode, 0) << taken.err;
  const auto decoded = DecodePng(support::ReadFileBytes(picture));
  ASSERT_TRUE(decoded.Decoded);
  EXPECT_EQ(decoded.Width, 480);
  // Not a blank page: the sky plot's rings and marks are there.
  std::size_t coloured = 0;
  for (int y = 0; y < decoded.Height; y += 4) {
    for (int x = 0; x < decoded.Width; x += 4) {
      const Pixel pixel = decoded.At(x, y);
      if (std::abs(pixel.Red - pixel.Green) > 40 || std::abs(pixel.Green - pixel.Blue) > 40)
        ++coloured;
    }
  }
  EXPECT_GT(coloured, 50u);
}

// A self-contained document's pop-up as a browser shows it, read from the
// file alone: its sky plot is drawn (marks in the signals' colours) and its
// table lists every satellite of the position.
TEST_F(Browser, DrawsThePopupOfASelfContainedDocument) {
  support::ScopedTempFolder folder;
  std::string popup;
  for (const std::string& description : support::Between(
           SampleSelfContainedDocument(), "<description><![CDATA[<TABLE>", "]]></description>")) {
    if (Count(description, "<TR><TD>") >= 6) {
      popup = "<TABLE>" + description;
      break;
    }
  }
  ASSERT_FALSE(popup.empty()) << "no pop-up with six satellites";
  const std::string page = folder.WriteFile(
      "popup.html", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + popup +
                        "</body></html>");

  const auto loaded = RunChromium("--dump-dom", "file://" + page);
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_EQ(Count(loaded.out, "<svg"), 1u);
  EXPECT_EQ(Count(loaded.out, "<tr><td>"), Count(popup, "<TR><TD>"));

  const std::string picture = folder.Path() + "popup.png";
  const auto taken = RunChromium("--screenshot=" + picture, "file://" + page);
  ASSERT_EQ(taken.exitCode, 0) << taken.err;
  const auto decoded = DecodePng(support::ReadFileBytes(picture));
  ASSERT_TRUE(decoded.Decoded);
  // Pixels in the colour of a signal band: only the plot's marks have them.
  std::size_t marked = 0;
  for (int y = 0; y < decoded.Height; ++y) {
    for (int x = 0; x < decoded.Width; ++x) {
      const Pixel pixel = decoded.At(x, y);
      for (const int snr : {10, 25, 35, 45}) {
        const skyplot::Rgb band = skyplot::SignalColor(snr);
        if (std::abs(pixel.Red - std::lround(band.Red * 255)) <= 6 &&
            std::abs(pixel.Green - std::lround(band.Green * 255)) <= 6 &&
            std::abs(pixel.Blue - std::lround(band.Blue * 255)) <= 6) {
          ++marked;
        }
      }
    }
  }
  EXPECT_GT(marked, 100u);
}

}  // namespace
}  // namespace lorvane::webtest
