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

TEST(PositionPipeline, WritesEveryPositionInOrderAndDropsOnlyMalformedOnes) {
  std::vector<std::string> written;
  PositionPipeline pipeline([&written](PositionRecord& record) {
    if (record.Time == "7") throw std::out_of_range("a malformed position");
    written.push_back(record.Time);
  });
  constexpr int kPositions = 2000;  // several batches
  for (int i = 0; i < kPositions; ++i) pipeline.Add(Numbered(i));
  pipeline.Finish();
  ASSERT_EQ(written.size(), static_cast<std::size_t>(kPositions - 1));
  EXPECT_EQ(written[6], "6");
  EXPECT_EQ(written[7], "8");
  EXPECT_EQ(written.back(), std::to_string(kPositions - 1));
}

// Memory running out while a placemark is written must end the conversion,
// not leave a document without that placemark.
TEST(PositionPipeline, PassesEveryOtherFailureToTheReadingSide) {
  for (const bool outOfMemory : {true, false}) {
    SCOPED_TRACE(outOfMemory ? "no memory" : "full disk");
    int writes = 0;
    PositionPipeline pipeline([&](PositionRecord&) {
      if (++writes == 300) {
        if (outOfMemory) throw std::bad_alloc();
        throw platform::ConversionError("disk full");
      }
    });
    const auto addAndFinish = [&pipeline] {
      for (int i = 0; i < 5000; ++i) pipeline.Add(Numbered(i));
      pipeline.Finish();
    };
    if (outOfMemory) {
      EXPECT_THROW(addAndFinish(), std::bad_alloc);
    } else {
      EXPECT_THROW(addAndFinish(), platform::ConversionError);
    }
    EXPECT_EQ(writes, 300) << "the writing goes on after a failure";
  }
}

}  // namespace
}  // namespace lorvane::nmea
