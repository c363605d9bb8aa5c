// The writing thread of a conversion: positions arrive in order, a malformed
// one is dropped, and every other failure reaches the reading side.
#include "nmea/PositionPipeline.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "nmea/MalformedText.h"
#include "platform/ConversionError.h"

namespace lorvane::nmea {
namespace {

PositionRecord Numbered(int number) {
  PositionRecord record;
  record.Time = std::to_string(number);
  return record;
}

TEST(AbsorbMalformedText, AbsorbsOnlyWhatAMalformedTextRaises) {
  EXPECT_TRUE(AbsorbMalformedText([] {}));
  EXPECT_FALSE(AbsorbMalformedText([] { throw std::out_of_range("substr"); }));
  EXPECT_FALSE(AbsorbMalformedText([] { throw std::invalid_argument("stoi"); }));
  EXPECT_THROW(AbsorbMalformedText([] { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_THROW(AbsorbMalformedText([] { throw std::length_error("too long"); }), std::length_error);
  EXPECT_THROW(AbsorbMalformedText([] { throw platform::ConversionError("disk full"); }),
               platform::ConversionError);
}

// Several batches go through the writing thread; fewer positions than a
// batch are written without one, by Finish.
constexpr int kPositionCounts[] = {2000, 100};

TEST(PositionPipeline, WritesEveryPositionInOrderAndDropsOnlyMalformedOnes) {
  for (const int positions : kPositionCounts) {
    SCOPED_TRACE(positions);
    std::vector<std::string> written;
    PositionPipeline pipeline([&written](PositionRecord& record) {
      if (record.Time == "7") throw std::out_of_range("a malformed position");
      written.push_back(record.Time);
    });
    for (int i = 0; i < positions; ++i) pipeline.Add(Numbered(i));
    pipeline.Finish();
    ASSERT_EQ(written.size(), static_cast<std::size_t>(positions - 1));
    EXPECT_EQ(written[6], "6");
    EXPECT_EQ(written[7], "8");
    EXPECT_EQ(written.back(), std::to_string(positions - 1));
  }
}

// Memory running out while a placemark is written must end the conversion,
// not leave a document without that placemark.
TEST(PositionPipeline, PassesEveryOtherFailureToTheReadingSide) {
  for (const int positions : kPositionCounts) {
    for (const bool outOfMemory : {true, false}) {
      SCOPED_TRACE(std::to_string(positions) + (outOfMemory ? " no memory" : " full disk"));
      const int failingWrite = positions / 2;
      int writes = 0;
      PositionPipeline pipeline([&](PositionRecord&) {
        if (++writes == failingWrite) {
          if (outOfMemory) throw std::bad_alloc();
          throw platform::ConversionError("disk full");
        }
      });
      const auto addAndFinish = [&] {
        for (int i = 0; i < positions; ++i) pipeline.Add(Numbered(i));
        pipeline.Finish();
      };
      if (outOfMemory) {
        EXPECT_THROW(addAndFinish(), std::bad_alloc);
      } else {
        EXPECT_THROW(addAndFinish(), platform::ConversionError);
      }
      EXPECT_EQ(writes, failingWrite) << "the writing goes on after a failure";
    }
  }
}

}  // namespace
}  // namespace lorvane::nmea
