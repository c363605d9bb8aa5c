// A section that spilled to disk is copied into the document by the system;
// the document must hold its bytes exactly, in order with what surrounds them.
#include <gtest/gtest.h>

#include <string>

#include "kml/KmlDocument.h"
#include "kml/KmlLine.h"
#include "kml/KmlSection.h"
#include "support/SectionText.h"
#include "support/TempFolder.h"

namespace lorvane::kml {
namespace {

TEST(KmlDocument, CopiesSpilledSectionsWholeBetweenItsOwnTexts) {
  support::ScopedTempFolder folder;
  const std::string target = folder.Path() + "track.kml";
  // Two sections past their limits, one of them with a piece larger than
  // its limit, and one that never spilled.
  KmlSection spilled(false, 1000);
  KmlSection large(true, 64);
  KmlSection small(true);
  std::string expectedSpilled;
  for (int i = 0; i < 3000; ++i) {
    const std::string piece = std::to_string(i) + (i % 97 == 0 ? std::string(1500, 'q') : " ");
    WriteKmlLine(spilled, piece);
    expectedSpilled += piece;
  }
  const std::string bulk(300000, 'b');
  WriteKmlLine(large, "<a>");
  WriteKmlLine(large, bulk);
  WriteKmlLine(small, "<z/>");
  ASSERT_TRUE(spilled.Spilled());
  ASSERT_TRUE(large.Spilled());
  ASSERT_FALSE(small.Spilled());
  EXPECT_EQ(support::SectionText(spilled), expectedSpilled);

  {
    KmlDocument document(target);
    WriteKmlLine(document, "<head>");
    spilled.CopyTo(document);
    WriteKmlLine(document, "<middle>");
    large.CopyTo(document);
    small.CopyTo(document);
    spilled.CopyTo(document);
    WriteKmlLine(document, "<tail>");
    document.Commit();
  }
  EXPECT_EQ(support::ReadFileBytes(target), "<head>" + expectedSpilled + "<middle><a>" + bulk +
                                                "<z/>" + expectedSpilled + "<tail>");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"track.kml"});
}

}  // namespace
}  // namespace lorvane::kml
