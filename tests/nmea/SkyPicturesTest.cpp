// The sky plots of a self-contained document: one picture for each sky that
// looks different, named the same in every run, handed over in the order
// the document first shows them however many threads draw.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "nmea/SkyPictures.h"
#include "platform/ConversionError.h"

namespace lorvane::nmea {
namespace {

struct Handed {
  std::vector<std::pair<std::string, std::string>> pictures;  // name, PNG

  SkyPictures::PictureSink Sink() {
    return [this](std::string_view name, std::string_view png) {
      pictures.emplace_back(std::string(name), std::string(png));
    };
  }
};

// Whether two lists share a picture, as the document would name them.
bool SharePicture(const std::string& one, const std::string& other) {
  Handed handed;
  SkyPictures pictures(handed.Sink(), 0);
  const std::string first = pictures.PathFor(one);
  return pictures.PathFor(other) == first;
}

TEST(SkyPictures, ListsThatDrawTheSamePictureShareIt) {
  struct Case {
    const char* what;
    const char* one;
    const char* other;
    bool shared;
  };
  const Case cases[] = {
      {"the same list", "1,5,45,120,38,", "1,5,45,120,38,", true},
      {"SNRs in one colour band", "1,5,45,120,41,", "1,5,45,120,48,", true},
      {"SNRs in two colour bands", "1,5,45,120,39,", "1,5,45,120,40,", false},
      {"a zenith satellite's azimuth", "1,5,90,0,38,", "1,5,90,200,38,", true},
      {"a degree of elevation", "1,5,45,120,38,", "1,5,46,120,38,", false},
      {"used and not used", "1,5,45,120,38,", "0,5,45,120,38,", false},
      {"another number", "1,5,45,120,38,", "1,6,45,120,38,", false},
      {"another system's number, the same place", "1,5,45,120,38,", "1,70,45,120,38,", false},
      {"a satellite without a place", "1,5,45,120,38,", "1,5,45,120,38,0,9,0,0,0,", true},
      {"no satellite at all and one without a place", "", "0,9,0,0,0,", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SharePicture(c.one, c.other), c.shared) << c.what;
  }
}

// A long run of skies, each new one every few positions, as a log gives.
std::vector<std::string> ChangingSkies() {
  std::vector<std::string> lists;
  for (int second = 0; second < 300; ++second) {
    const int azimuth = second / 3;
    lists.push_back("1,5,45," + std::to_string(azimuth) + ",38,0,12,10,300,22,1,70,30," +
                    std::to_string(359 - azimuth) + ",45,");
  }
  return lists;
}

TEST(SkyPictures, HandsEachPictureOverOnceInTheOrderFirstShownWhateverTheThreads) {
  std::vector<std::vector<std::pair<std::string, std::string>>> runs;
  for (const unsigned threads : {0u, 1u, 3u}) {
    SCOPED_TRACE(threads);
    Handed handed;
    SkyPictures pictures(handed.Sink(), threads);
    std::vector<std::string> firstShown;
    for (const std::string& list : ChangingSkies()) {
      const std::string path = pictures.PathFor(list);
      EXPECT_EQ(path.rfind("files/sky/", 0), 0u);
      if (firstShown.empty() || firstShown.back() != path) firstShown.push_back(path);
    }
    pictures.Finish();
    EXPECT_EQ(pictures.Count(), 100u);
    ASSERT_EQ(handed.pictures.size(), firstShown.size());
    for (std::size_t i = 0; i < firstShown.size(); ++i) {
      EXPECT_EQ("files/" + handed.pictures[i].first, firstShown[i]);
      EXPECT_EQ(handed.pictures[i].second.rfind("\x89PNG", 0), 0u);
    }
    runs.push_back(std::move(handed.pictures));
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0], runs[2]);
}

// A failure of the archive reaches the thread that asks for paths, and
// the drawing threads end with the object.
TEST(SkyPictures, AFailingSinkStopsTheConversion) {
  SkyPictures pictures(
      [](std::string_view, std::string_view) {
        throw platform::ConversionError("The disk is full.");
      },
      2);
  EXPECT_THROW(
      {
        for (const std::string& list : ChangingSkies()) pictures.PathFor(list);
        pictures.Finish();
      },
      platform::ConversionError);
}

}  // namespace
}  // namespace lorvane::nmea
