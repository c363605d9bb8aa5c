#include "navilog/NaviLogDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fakes/RecordingTarget.h"
#include "platform/IniFile.h"

namespace lorvane::navilog {
namespace {

using namespace std::string_literals;
using platform::IniFile;

std::string Description(std::string_view log, std::int32_t entry) {
  fakes::RecordingTarget target;
  WriteEntryDescription(target, IniFile::FromBytes(log), entry);
  return target.Bytes;
}

TEST(WriteEntryDescription, ListsTheShownKeysInTheirOrderWithXxxForMissingOnes) {
  const std::string_view log =
      "[entry_1]\n"
      "context=1\n"
      "missRouting=0\n"
      "time=08:15:02\n"
      "unknownKey=not shown\n"
      "POSPLAIN_MERC=935000,6190000\n"
      "posMatched_merc = 935010,6190020 \n"
      "nextManoverString=Links abbiegen\n"
      "destinationDist=5400\n"
      "[entry_2]\n"
      "time=08:15:03\n";
  EXPECT_EQ(Description(log, 1),
            "time=08:15:02<BR>"
            "posPlain_merc=935000,6190000<BR>"
            "posMatched_merc=935010,6190020<BR>"
            "nextManover=XXX<BR>"
            "nextManoverDist=XXX<BR>"
            "nextManoverTime=XXX<BR>"
            "nextManoverString=Links abbiegen<BR>"
            "secondNextManover=XXX<BR>"
            "secondNextManoverDist=XXX<BR>"
            "secondNextManoverTime=XXX<BR>"
            "secondNextManoverString=XXX<BR>"
            "destinationDist=5400<BR>"
            "destinationTime=XXX<BR>"
            "missRouting=0<BR>");
  EXPECT_EQ(Description(log, 2).substr(0, 22), "time=08:15:03<BR>posPl");
  EXPECT_EQ(Description(log, 3).substr(0, 31), "time=XXX<BR>posPlain_merc=XXX<B");
}

struct ValueCase {
  std::string_view what;
  std::string value;
  std::string shown;
};

TEST(WriteEntryDescription, WritesValuesSafelyAsUtf8Html) {
  const ValueCase cases[] = {
      {"ordinary", "Ausfahrt 12 - Karlsruhe", "Ausfahrt 12 - Karlsruhe"},
      {"HTML characters", "a&b <i>\"q\" 'x'", "a&amp;b &lt;i&gt;&quot;q&quot; &#39;x&#39;"},
      {"end of CDATA", "x]]>y", "x]]&gt;y"},
      {"valid UTF-8 stays",
       "Stra\xC3\x9F"
       "e",
       "Stra\xC3\x9F"
       "e"},
      {"Windows-1252",
       "Stra\xDF"
       "e \x80",
       "Stra\xC3\x9F"
       "e \xE2\x82\xAC"},
      {"undefined Windows-1252 byte", "a\x81", "a\xC2\x81"},
      {"XML-forbidden characters",
       "a\x01"
       "b\x1F"
       "c\0d"s,
       "abcd"},
      {"tab inside", "a\tb", "a\tb"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string log = "[entry_1]\ntime=" + c.value + "\n";
    const std::string description = Description(log, 1);
    EXPECT_EQ(description.substr(0, description.find("<BR>")), "time=" + c.shown);
  }
}

}  // namespace
}  // namespace lorvane::navilog
