// A section that outgrows its memory may write straight into its place in
// the document, at an offset guessed before the text in front of it is
// known. Whatever the guess, the document must come out byte for byte as if
// the section had been copied in at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kml/KmlDocument.h"
#include "kml/KmlLine.h"
#include "kml/KmlSection.h"
#include "support/TempFolder.h"

namespace lorvane::kml {
namespace {

struct PlacementCase {
  const char* name;
  // The guess relative to the true start of the section; nullopt: no guess.
  std::optional<std::int64_t> error;
};

TEST(KmlDocument, HoldsAPlacedSectionExactlyWhateverTheGuess) {
  const std::string head = "<kml><head>";
  const std::string opening = "<description>known only at the end</description>";
  const auto openingLength = static_cast<std::int64_t>(opening.size());
  const PlacementCase cases[] = {
      {"right", 0},
      {"one byte short", -1},
      {"a few bytes long", 7},
      // Further than a copy block, so that the move takes several blocks and
      // would overwrite bytes not yet moved if it went the wrong way.
      {"far too long", 700000},
      {"as far short as possible", -openingLength},
      // Refused: the section goes to a scratch file as without a guess.
      {"inside the text already appended", -openingLength - 3},
      {"no guess", std::nullopt},
  };
  std::string sectionBytes;
  for (int i = 0; i < 150000; ++i) sectionBytes += "<p>" + std::to_string(i) + "</p>";
  ASSERT_GT(sectionBytes.size(), 2u * 700000);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScopedTempFolder folder;
    const std::string target = folder.Path() + "track.kml";
    KmlSection section(true, 1000);
    {
      KmlDocument document(target);
      WriteKmlLine(document, head);
      const std::int64_t trueStart = static_cast<std::int64_t>(head.size() + opening.size());
      int guesses = 0;
      section.OfferPlacement(document, [&]() -> std::optional<std::uint64_t> {
        ++guesses;
        if (!c.error) return std::nullopt;
        return static_cast<std::uint64_t>(trueStart + *c.error);
      });
      for (std::size_t at = 0; at < sectionBytes.size(); at += 5000) {
        WriteKmlLine(section, std::string_view(sectionBytes).substr(at, 5000));
      }
      ASSERT_TRUE(section.Spilled());
      EXPECT_EQ(guesses, 1);
      WriteKmlLine(document, opening);
      section.CopyTo(document);
      WriteKmlLine(document, "<tail></kml>");
      document.Commit();
    }
    const std::string expected = head + opening + sectionBytes + "<tail></kml>";
    const std::string written = support::ReadFileBytes(target);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"track.kml"});
  }
}

}  // namespace
}  // namespace lorvane::kml
