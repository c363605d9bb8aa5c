#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

using namespace std::string_view_literals;
using support::ScopedTempFolder;

struct LookupCase {
  std::string_view what;
  std::string_view file;
  std::string_view section;
  std::string_view key;
  std::optional<std::string_view> value;
};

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

TEST(IniFile, FindsValuesByTheIniRules) {
  ScopedTempFolder folder;
  for (const LookupCase& c : kLookupCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IniFile::FromBytes(c.file).Find(c.section, c.key), c.value);
    EXPECT_EQ(IniFile::Load(folder.WriteFile("case.ini", c.file)).Find(c.section, c.key), c.value);
  }
}

TEST(IniFile, ReadStringFallsBackToTheDefault) {
  const IniFile file = IniFile::FromBytes("[s]\nk=v\nempty=\n");
  EXPECT_EQ(file.ReadString("s", "k", "XXX"), "v");
  EXPECT_EQ(file.ReadString("s", "empty", "XXX"), "");
  EXPECT_EQ(file.ReadString("s", "missing", "XXX"), "XXX");
  EXPECT_EQ(file.ReadString("missing", "k", "0,0"), "0,0");
  EXPECT_TRUE(file.HasSection("S"));
  EXPECT_FALSE(file.HasSection("t"));
}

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

TEST(IniFile, LoadsALargeFileWhole) {
  ScopedTempFolder folder;
  // Far beyond any read block, with every kind of line end, so that lines
  // cut by a block boundary would show.
  std::string text;
  const char* const lineEnds[] = {"\n", "\r\n", "\r"};
  for (int entry = 1; entry <= 20000; ++entry) {
    const char* end = lineEnds[entry % 3];
    text += "[entry_" + std::to_string(entry) + "]" + end;
    text += "context=1";
    text += end;
    text += "time=" + std::to_string(entry * 7) + end;
  }
  const IniFile file = IniFile::Load(folder.WriteFile("big.navi.log", text));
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
  for (int key = 999; key >= 0; --key) {
    text += "K" + std::to_string(key) + "=first" + std::to_string(key) + "\n";
  }
  for (int key = 0; key < 1000; ++key) text += "k" + std::to_string(key) + "=second\n";
  text += "[after]\nk2=after\n";
  const IniFile file = IniFile::FromBytes(text);
  for (int key = 0; key < 1000; ++key) {
    ASSERT_EQ(file.Find("big", "k" + std::to_string(key)), "first" + std::to_string(key)) << key;
  }
  EXPECT_EQ(file.Find("big", "k1000"), std::nullopt);
  EXPECT_EQ(file.Find("before", "k1"), "before");
  EXPECT_EQ(file.Find("after", "k2"), "after");
  EXPECT_EQ(file.Find("after", "k1"), std::nullopt);
}

TEST(IniFile, ASectionKeepsItsKeysWhileTheFileReadsOthersAndAfterItIsGone) {
  // Short values are where a small-buffer string would have moved its bytes.
  constexpr std::string_view text = "[a]\nk=v\nlong=a value longer than a small buffer\n[b]\nk=w\n";
  ScopedTempFolder folder;
  const std::string path = folder.WriteFile("sections.ini", text);
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "Load" : "FromBytes");
    std::optional<IniFile> file = fromFile ? IniFile::Load(path) : IniFile::FromBytes(text);
    const IniSection a = file->Section("a");
    const std::string_view shortValue = *a.Find("k");
    const std::string_view longValue = *a.Find("long");
    EXPECT_EQ(file->Find("b", "k"), "w");
    const IniFile moved = std::move(*file);
    EXPECT_EQ(moved.Find("A", "k"), "v");
    EXPECT_EQ(moved.Section("b").Find("k"), "w");
    file.reset();
    EXPECT_EQ(shortValue, "v");
    EXPECT_EQ(longValue, "a value longer than a small buffer");
    EXPECT_EQ(a.Find("K"), "v");
  }
}

}  // namespace
}  // namespace lorvane::platform
