/*
 * Runs IniFile lookups against small files built case by case, and through both ways of reading:
 * FromBytes on the bytes in memory and Load on the same bytes written to a temporary folder, which
 * must answer alike. The tables cover how section and key names match, how blanks and line ends
 * are read, and which value wins when a key or section repeats. Further tests check unreadable
 * paths, large files, the size limits from IniLines, and how long the views handed out by
 * IniSection stay valid.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/IniLines.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

using namespace std::string_view_literals;
using support::ScopedTempFolder;

// One file text and one lookup in it; a `value` of nullopt means Find must answer nothing.
struct LookupCase {
  std::string_view what;
  std::string_view file;
  std::string_view section;
  std::string_view key;
  std::optional<std::string_view> value;
};

// Entries written with the sv suffix keep their NUL bytes, which a plain string literal would end
// at. In "byte-order mark only once" the second mark is not removed, so the first line is no
// header and k=v lies before any section.
constexpr LookupCase kLookupCases[] = {
    {"plain", "[entry_1]\ncontext=1\n", "entry_1", "context", "1"},
    {"section name in other case", "[Entry_1]\ncontext=1\n", "ENTRY_1", "context", "1"},
    {"key in other case", "[entry_1]\nposPlain_merc=1,2\n", "entry_1", "POSPLAIN_MERC", "1,2"},
    {"value keeps its case", "[s]\nk=MiXeD\n", "s", "k", "MiXeD"},
    {"blanks around key and value", "[s]\n \t k \t=\t v w \t\n", "s", "k", "v w"},
    {"blanks around the section name", "  [ s ]  \nk=v\n", "s", "k", "v"},
    {"empty value", "[s]\nk=\n", "s", "k", ""},
    {"blank value", "[s]\nk=  \t\n", "s", "k", ""},
    {"value up to the line end keeps '='", "[s]\nk=a=b\n", "s", "k", "a=b"},
    {"no line end at the end", "[s]\nk=v", "s", "k", "v"},
    {"CRLF", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n", "b", "k", "2"},
    {"CR alone", "[a]\rk=1\r[b]\rk=2\r", "b", "k", "2"},
    {"CR before the last line", "[a]\rk=1", "a", "k", "1"},
    {"LF CR is two line ends", "[a]\n\rk=1\n\r", "a", "k", "1"},
    {"mixed line ends", "[a]\nx=1\r\ny=2\rz=3", "a", "z", "3"},
    {"byte-order mark", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
    {"byte-order mark only once", "\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=v\n", "s", "k", std::nullopt},
    {"first of two keys", "[s]\nk=first\nK=second\n", "s", "k", "first"},
    {"first of two sections", "[s]\nk=first\n[S]\nk=second\n", "s", "k", "first"},
    {"repeated section adds no keys", "[s]\na=1\n[s]\nb=2\n", "s", "b", std::nullopt},
    {"keys before the first section", "k=v\n[s]\n", "s", "k", std::nullopt},
    {"missing key", "[s]\nk=v\n", "s", "other", std::nullopt},
    {"missing section", "[s]\nk=v\n", "t", "k", std::nullopt},
    {"key of another section", "[s]\nk=v\n[t]\n", "t", "k", std::nullopt},
    {"line without '='", "[s]\nk\n", "s", "k", std::nullopt},
    {"comment line", "[s]\n;k=v\n", "s", ";k", std::nullopt},
    {"header without ']' is no section", "[s\nk=v\n", "s", "k", std::nullopt},
    {"header up to the last ']'", "[a]b]\nk=v\n", "a]b", "k", "v"},
    {"empty file", "", "s", "k", std::nullopt},
    {"non-ASCII bytes are not folded", "[s]\n\xC4=v\n", "s", "\xE4", std::nullopt},
    {"NUL and high bytes in a value", "[s]\nk=a\0b\xFF\n"sv, "s", "k", "a\0b\xFF"sv},
    {"NUL in a name", "[s\0t]\nk=v\n"sv, "s\0t"sv, "k", "v"},
};

// Every case is also written to "case.ini", each case overwriting the last, so Load sees exactly
// the bytes that FromBytes gets.
TEST(IniFile, FindsValuesByTheIniRules) {
  ScopedTempFolder folder;
  for (const LookupCase& c : kLookupCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IniFile::FromBytes(c.file).Find(c.section, c.key), c.value);
    EXPECT_EQ(IniFile::Load(folder.WriteFile("case.ini", c.file)).Find(c.section, c.key), c.value);
  }
}

// Only a key that is missing gives the default; a key with an empty value gives "", not "XXX".
TEST(IniFile, ReadStringFallsBackToTheDefault) {
  const IniFile file = IniFile::FromBytes("[s]\nk=v\nempty=\n");
  EXPECT_EQ(file.ReadString("s", "k", "XXX"), "v");
  EXPECT_EQ(file.ReadString("s", "empty", "XXX"), "");
  EXPECT_EQ(file.ReadString("s", "missing", "XXX"), "XXX");
  EXPECT_EQ(file.ReadString("missing", "k", "0,0"), "0,0");
  EXPECT_TRUE(file.HasSection("S"));
  EXPECT_FALSE(file.HasSection("t"));
}

// Load of a missing path, a folder or a file with no read rights gives an IniFile with no sections
// rather than failing.
TEST(IniFile, MissingOrUnreadableFilesHaveNoSections) {
  ScopedTempFolder folder;
  ASSERT_TRUE(std::filesystem::create_directory(folder.Path() + "folder.ini"));
  const std::string locked = folder.WriteFile("locked.ini", "[s]\nk=v\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  // Root reads the file anyway; then only the other two cases are shown.
  const bool lockedIsReadable = ::access(locked.c_str(), R_OK) == 0;
  for (const std::string& path :
       {folder.Path() + "missing.ini", folder.Path() + "folder.ini", locked}) {
    if (path == locked && lockedIsReadable) continue;
    SCOPED_TRACE(path);
    const IniFile file = IniFile::Load(path);
    EXPECT_FALSE(file.HasSection("s"));
    EXPECT_EQ(file.ReadString("s", "k", "XXX"), "XXX");
  }
}

// About 20000 sections with three lines each, with all three kinds of line end in turn.
TEST(IniFile, LoadsALargeFileWhole) {
  ScopedTempFolder folder;
  // Far beyond any read block, with every kind of line end, so that lines
  // cut by a block boundary would show.
  std::string text;
  // Indexed by entry % 3, so entries 1, 2 and 3 end their lines with CRLF, CR and LF; the lookups
  // below check each kind.
  const char* const lineEnds[] = {"\n", "\r\n", "\r"};
  for (int entry = 1; entry <= 20000; ++entry) {
    const char* end = lineEnds[entry % 3];
    text += "[entry_" + std::to_string(entry) + "]" + end;
    text += "context=1";
    text += end;
    text += "time=" + std::to_string(entry * 7) + end;
  }
  const IniFile file = IniFile::Load(folder.WriteFile("big.navi.log", text));
  // Entry 9361, for example, must give time 9361 * 7 = 65527.
  for (const int entry : {1, 2, 3, 9361, 19999, 20000}) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(file.ReadString("entry_" + std::to_string(entry), "time", "XXX"),
              std::to_string(entry * 7));
  }
  EXPECT_FALSE(file.HasSection("entry_20001"));
}

TEST(IniFile, FindsEveryKeyOfALargeSectionAndKeepsTheFirstOfEach) {
  // Keys in descending order, each given twice in different letter case, in
  // a section between two others; the first value of each must win.
  std::string text = "[before]\nk1=before\n[big]\n";
  // Written in descending order and with an upper-case K, so Find cannot depend on keys arriving
  // in order or in one letter case.
  for (int key = 999; key >= 0; --key) {
    text += "K" + std::to_string(key) + "=first" + std::to_string(key) + "\n";
  }
  // The same keys again in lower case; the test passes only if none of these later values wins.
  for (int key = 0; key < 1000; ++key) text += "k" + std::to_string(key) + "=second\n";
  text += "[after]\nk2=after\n";
  const IniFile file = IniFile::FromBytes(text);
  for (int key = 0; key < 1000; ++key) {
    ASSERT_EQ(file.Find("big", "k" + std::to_string(key)), "first" + std::to_string(key)) << key;
  }
  // Keys run from 0 to 999, so k1000 is missing.
  EXPECT_EQ(file.Find("big", "k1000"), std::nullopt);
  EXPECT_EQ(file.Find("before", "k1"), "before");
  EXPECT_EQ(file.Find("after", "k2"), "after");
  // k1 exists only under [before]; a lookup under another section must not find it.
  EXPECT_EQ(file.Find("after", "k1"), std::nullopt);
}

// What the reader keeps of a line, a section or a section name is cut to a
// fixed size, so that a file of one huge line or section reads in bounded
// memory; up to those cuts every lookup answers as before.
TEST(IniFile, ReadsHugeLinesAndSectionsAsFarAsItKeepsThem) {
  // Both limits come from the reader's own constants, so these cases follow any change to them.
  constexpr std::size_t kKept = detail::kMaxKeptBytes;
  constexpr std::size_t kName = detail::IniSectionTable::kMaxSectionName;
  // More than is kept of a section: keys, some given twice, then late ones.
  std::string manyKeys = "[big]\nfirst=1\n";
  // The loop stops once the section is 64 KiB larger than kKept, so the lines after it lie past
  // that size.
  for (int key = 0; manyKeys.size() < kKept + (64u << 10); ++key) {
    manyKeys += "k" + std::to_string(key) + " = value of " + std::to_string(key) + "\n";
  }
  // first=2 and k0=again come after the earlier values, so the first values 1 and "value of 0"
  // must still win.
  manyKeys += "late=found\nfirst=2\nk0=again\n[after]\nk=v\n";
  // The line "k=" plus kKept + 5 'v's is kept to kKept bytes; "k=" takes 2 of them, which leaves a
  // value of kKept - 2 'v's, as cutValue expects.
  const std::string longValue = "[s]\nk=" + std::string(kKept + 5, 'v') + "\nj=w\n";
  // Having no ']', the long line is no header, so [a] still holds j=2.
  const std::string longOpenLine = "[a]\nk=1\n[" + std::string(kKept + 5, 'x') + "\nj=2\n";
  const std::string longName(kName + 1, 'n');
  // A header whose name is one byte too long ends [a] but opens no section that can be found.
  const std::string afterLongName = "[a]\nk=1\n[" + longName + "]\nj=2\n[b]\nk=3\n";
  const std::string longestName(kName, 'n');
  // The name lies between blanks and so is four bytes longer than kName as written; the lookup
  // must still find it, so only the name itself counts against the limit.
  const std::string blanksAroundLongestName = "[ \t" + longestName + "\t ]\nk=v\n";
  const std::string cutValue(kKept - 2, 'v');

  // Each case again goes through both FromBytes and Load.
  const LookupCase cases[] = {
      {"a key after what is kept", manyKeys, "big", "late", "found"},
      {"the first of a key kept and given again later", manyKeys, "BIG", "FIRST", "1"},
      {"a kept key in other case", manyKeys, "big", "K0", "value of 0"},
      {"a key that the long section lacks", manyKeys, "big", "missing", std::nullopt},
      {"the section after a long one", manyKeys, "after", "k", "v"},
      {"a value is cut where its line is", longValue, "s", "k", cutValue},
      {"the line after a cut one", longValue, "s", "j", "w"},
      {"a long '[' line without ']' ends no section", longOpenLine, "a", "j", "2"},
      {"a name longer than is kept ends the section before", afterLongName, "a", "j", std::nullopt},
      {"the lines after such a name belong to no section", afterLongName, longName, "j",
       std::nullopt},
      {"sections after such a name are found", afterLongName, "b", "k", "3"},
      {"the longest name kept, blanks around it", blanksAroundLongestName, longestName, "k", "v"},
  };
  ScopedTempFolder folder;
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IniFile::FromBytes(c.file).Find(c.section, c.key), c.value);
    EXPECT_EQ(IniFile::Load(folder.WriteFile("case.ini", c.file)).Find(c.section, c.key), c.value);
  }
}

TEST(IniFile, ASectionKeepsItsKeysWhileTheFileReadsOthersAndAfterItIsGone) {
  // Short values are where a small-buffer string would have moved its bytes.
  constexpr std::string_view text = "[a]\nk=v\nlong=a value longer than a small buffer\n[b]\nk=w\n";
  ScopedTempFolder folder;
  const std::string path = folder.WriteFile("sections.ini", text);
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "Load" : "FromBytes");
    // Held in an optional so that reset() can destroy the moved-from IniFile while the views taken
    // from it are still in use.
    std::optional<IniFile> file = fromFile ? IniFile::Load(path) : IniFile::FromBytes(text);
    const IniSection a = file->Section("a");
    const std::string_view shortValue = *a.Find("k");
    const std::string_view longValue = *a.Find("long");
    EXPECT_EQ(file->Find("b", "k"), "w");
    // The moved-to IniFile must still answer for both sections.
    const IniFile moved = std::move(*file);
    EXPECT_EQ(moved.Find("A", "k"), "v");
    EXPECT_EQ(moved.Section("b").Find("k"), "w");
    file.reset();
    // Both views are read after the IniFile they came from has been moved from and destroyed; the
    // IniSection `a` must also still answer, with the key in other case.
    EXPECT_EQ(shortValue, "v");
    EXPECT_EQ(longValue, "a value longer than a small buffer");
    EXPECT_EQ(a.Find("K"), "v");
  }
}

}  // namespace
}  // namespace lorvane::platform
