#include "kml/KmlDocument.h"
#include "kml/KmlLine.h"
#include "kml/KmlSection.h"
#include "kml/KmlTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/RecordingTarget.h"
#include "platform/ConversionError.h"
#include "support/TempFolder.h"

namespace lorvane::kml {
namespace {

using fakes::RecordingTarget;

struct TrimCase {
  std::string_view text;
  std::string_view trimmed;
};

TEST(WriteKmlLine, TrimsBlanksAndControlsOnlyForTrimmedTargets) {
  const TrimCase cases[] = {
      {"<a>", "<a>"},
      {"  <a> b\t\r\n", "<a> b"},
      {"\t\t<coordinates>", "<coordinates>"},
      {std::string_view("\x01\x1f<x>\x7f", 6), "<x>\x7f"},
      {"\xc3\xa4 ", "\xc3\xa4"},
      {" \t\r\n ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingTarget trimmed(true);
    RecordingTarget untrimmed(false);
    WriteKmlLine(trimmed, c.text);
    WriteKmlLine(untrimmed, c.text);
    EXPECT_EQ(trimmed.Bytes, c.trimmed);
    EXPECT_EQ(untrimmed.Bytes, c.text);
  }
}

TEST(WriteKmlLine, AddsNoSeparatorAndWritesLongTextsWhole) {
  RecordingTarget target(true);
  const std::string longText(5000, 'x');
  WriteKmlLine(target, "<a>");
  WriteKmlLine(target, longText);
  WriteKmlLine(target, "</a>");
  EXPECT_EQ(target.Bytes, "<a>" + longText + "</a>");
}

// Appends pieces of many lengths, some beyond the section's memory; returns
// every byte appended.
std::string AppendManyPieces(KmlSection& section) {
  std::string appended;
  for (int i = 0; i < 500; ++i) {
    const std::string piece = std::to_string(i) + (i % 7 == 0 ? std::string(100, 'z') : ",");
    section.Append(piece);
    appended += piece;
  }
  return appended;
}

TEST(KmlSection, KeepsEveryByteInOrderWhenItSpillsToDisk) {
  KmlSection section(false, 64);
  const std::string expected = AppendManyPieces(section);
  EXPECT_TRUE(section.Spilled());
  RecordingTarget copy(false);
  section.CopyTo(copy);
  EXPECT_EQ(copy.Bytes, expected);
}

// Spilled into the target that it opens, the section's bytes are there as
// they leave its memory, and CopyTo adds the rest; it goes nowhere else.
TEST(KmlSection, GoesOnIntoTheTargetItSpillsInto) {
  RecordingTarget destination(false);
  {
    KmlSection section(false, 64);
    section.SpillInto(destination);
    const std::string expected = AppendManyPieces(section);
    EXPECT_TRUE(section.Spilled());
    RecordingTarget elsewhere(false);
    EXPECT_THROW(section.CopyTo(elsewhere), platform::ConversionError);
    section.CopyTo(destination);
    EXPECT_EQ(destination.Bytes, expected);
  }
}

TEST(KmlSection, StaysInMemoryBelowItsLimit) {
  KmlSection section(true);
  section.Append("<Folder>");
  EXPECT_FALSE(section.Spilled());
  RecordingTarget copy(true);
  section.CopyTo(copy);
  EXPECT_EQ(copy.Bytes, "<Folder>");
}

TEST(KmlDocument, AppearsUnderItsNameOnlyWhenCommitted) {
  support::ScopedTempFolder folder;
  const std::string target = folder.WriteFile("track.kml", "earlier document");
  {
    KmlDocument document(target);
    document.Append("<kml>");
    document.Append(std::string(600 << 10, 'x'));  // more than the write buffer
    EXPECT_EQ(support::ReadFileBytes(target), "earlier document");
  }
  // Dropped without commit: the earlier document stays, nothing else is left.
  EXPECT_EQ(support::ReadFileBytes(target), "earlier document");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"track.kml"});

  KmlDocument document(target);
  document.Append("<kml/>");
  document.Commit();
  EXPECT_EQ(support::ReadFileBytes(target), "<kml/>");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"track.kml"});
}

TEST(KmlDocument, CannotBeCreatedInAMissingFolder) {
  support::ScopedTempFolder folder;
  EXPECT_THROW(KmlDocument(folder.Path() + "missing/track.kml"), platform::ConversionError);
}

}  // namespace
}  // namespace lorvane::kml
