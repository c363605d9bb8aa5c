// An INI file far larger than any read block, with the lines that are easy
// to misread placed across the block boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/IniFile.h"
#include "support/TempFolder.h"

namespace lorvane::platform {
namespace {

using support::ScopedTempFolder;

struct Lookup {
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

// A piece of the file whose `before` must end one read block and `after`
// begin the next, and two lookups that show whether it was read right. '#'
// stands for the number of the piece's copy, so that each copy has sections
// of its own.
struct CutPiece {
  std::string_view what;
  std::string_view before;
  std::string_view after;
  Lookup first;
  Lookup second;
};

const CutPiece kPieces[] = {
    {"CRLF cut between CR and LF",
     "[crlf#]\r",
     "\nk=v#\r\nj=w#\r\n",
     {"crlf#", "k", "v#"},
     {"crlf#", "j", "w#"}},
    {"CR alone before a section line",
     "[cr#]\rk=1#\r",
     "[cr#b]\rk=2#\r\n",
     {"cr#", "k", "1#"},
     {"cr#b", "k", "2#"}},
    {"CR alone before a key line",
     "[crk#]\r",
     "k=v#\rj=w#\n",
     {"crk#", "k", "v#"},
     {"crk#", "j", "w#"}},
    {"section name cut", " \t[ na", "me# ] \nk=v#\n", {"name#", "k", "v#"}, {"NAME#", "K", "v#"}},
    {"key cut", "[key#]\nlong", "Key = v#\n", {"key#", "longkey", "v#"}, {"key#", "long", {}}},
    {"'=' at the cut", "[eq#]\nk", "=v#=x\n", {"eq#", "k", "v#=x"}, {"eq#", "k=v#", {}}},
    {"value cut before its blanks",
     "[val#]\nk=v# ",
     "\t\nj= w#\n",
     {"val#", "k", "v#"},
     {"val#", "j", "w#"}},
    {"last ']' after the cut", "[br#]x", "]\nk=v#\n", {"br#]x", "k", "v#"}, {"br#", "k", {}}},
    {"'[' line without ']' cut",
     "[ok#]\nk=v#\n[no",
     "t#\nj=w#\n",
     {"ok#", "j", "w#"},
     {"not#", "j", {}}},
    {"comment cut before a section-like text",
     "[cm#]\n;x",
     "[y#]\nk=v#\n",
     {"cm#", "k", "v#"},
     {"y#", "k", {}}},
    {"empty lines after the cut",
     "[lf#]\nk=v#\n",
     "\n \t\nj=w#\n",
     {"lf#", "k", "v#"},
     {"lf#", "j", "w#"}},
    {"line end right at the cut", "[end#]\r\n", "k=v#\n", {"end#", "k", "v#"}, {"END#", "K", "v#"}},
    {"repeated section cut",
     "[rep#]\nk=first#\n[REP",
     "#]\nk=second\nz=second\n",
     {"rep#", "k", "first#"},
     {"rep#", "z", {}}},
};

std::string Numbered(std::string_view text, int copy) {
  std::string numbered;
  for (const char c : text) {
    if (c == '#') {
      numbered += std::to_string(copy);
    } else {
      numbered += c;
    }
  }
  return numbered;
}

Lookup Numbered(const Lookup& lookup, int copy) {
  return {Numbered(lookup.section, copy), Numbered(lookup.key, copy),
          lookup.value ? std::optional(Numbered(*lookup.value, copy)) : std::nullopt};
}

// Read blocks of any power-of-two size from 4 KiB to 256 KiB end inside every
// kind of piece: a copy is cut at every multiple of 4 KiB, and the count of
// kinds is odd, so the copies at the multiples of a block size run through
// all kinds.
constexpr std::size_t kCutSpacing = 4u << 10;
constexpr std::size_t kCuts = std::size(kPieces) * 64;

struct LargeFile {
  std::string text;
  std::vector<Lookup> lookups;  // in file order
};

// Filler sections with every kind of line end between the pieces, padded by
// a comment line to the byte, and at the end sections repeated after all
// the others.
LargeFile MakeLargeFile() {
  LargeFile file;
  std::string& text = file.text;
  text = "\xEF\xBB\xBF[first]\r\nk=v\r\n";
  file.lookups.push_back({"first", "k", "v"});
  const char* const lineEnds[] = {"\n", "\r\n", "\r"};
  int filler = 0;
  for (std::size_t cut = 1; cut <= kCuts; ++cut) {
    const CutPiece& piece = kPieces[cut % std::size(kPieces)];
    const int copy = static_cast<int>(cut);
    const std::string before = Numbered(piece.before, copy);
    const std::size_t start = cut * kCutSpacing - before.size();
    while (text.size() + 64 < start) {
      ++filler;
      const std::string n = std::to_string(filler);
      text += "[fill_" + n + "]" + lineEnds[filler % 3] + "a=" + n + lineEnds[(filler + 1) % 3] +
              "b=" + n + "\n";
      file.lookups.push_back({"fill_" + n, "a", n});
      file.lookups.push_back({"FILL_" + n, "b", n});
    }
    const std::size_t padding = start - text.size();
    if (padding == 1) text += "\n";
    if (padding > 1) text += ";" + std::string(padding - 2, '-') + "\n";
    text += before;
    text += Numbered(piece.after, copy);
    file.lookups.push_back(Numbered(piece.first, copy));
    file.lookups.push_back(Numbered(piece.second, copy));
  }
  // kPieces[0] is cut at the multiples of the count of kinds.
  const std::string lastCopy = std::to_string(std::size(kPieces));
  text += "[FILL_1]\na=changed\nnew=1\n[first]\r\nk=changed\r\n[crlf" + lastCopy + "]\nk=changed\n";
  file.lookups.push_back({"fill_1", "a", "1"});
  file.lookups.push_back({"fill_1", "new", {}});
  file.lookups.push_back({"first", "k", "v"});
  file.lookups.push_back({"crlf" + lastCopy, "k", "v" + lastCopy});
  text += "[last]\rk=end";
  file.lookups.push_back({"last", "k", "end"});
  file.lookups.push_back({"missing", "k", {}});
  return file;
}

// The lookups whose answer differs from the expected one, the first few.
std::vector<std::string> WrongAnswers(const IniFile& file, const std::vector<Lookup>& lookups) {
  std::vector<std::string> wrong;
  for (const Lookup& lookup : lookups) {
    const std::optional<std::string> value = file.Find(lookup.section, lookup.key);
    if (value == lookup.value || wrong.size() >= 10) continue;
    std::ostringstream out;
    out << "[" << lookup.section << "] " << lookup.key << " gives "
        << (value ? "\"" + *value + "\"" : "nothing") << " instead of "
        << (lookup.value ? "\"" + *lookup.value + "\"" : "nothing");
    wrong.push_back(out.str());
  }
  return wrong;
}

TEST(IniFile, ReadsLinesCutByReadBlocksAsAWholeFileInMemory) {
  const LargeFile large = MakeLargeFile();
  ASSERT_GT(large.text.size(), kCuts * kCutSpacing);
  ScopedTempFolder folder;
  const std::string path = folder.WriteFile("large.ini", large.text);

  // In file order, as the converter asks, then in a shuffled order that goes
  // back and forth between the first and the last sections.
  std::vector<Lookup> shuffled(large.lookups.begin(), large.lookups.begin() + 4000);
  shuffled.insert(shuffled.end(), large.lookups.end() - 4000, large.lookups.end());
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(20240611));

  const IniFile inMemory = IniFile::FromBytes(large.text);
  const IniFile fromFile = IniFile::Load(path);
  for (const std::vector<Lookup>* lookups : {&large.lookups, &std::as_const(shuffled)}) {
    EXPECT_EQ(WrongAnswers(inMemory, *lookups), std::vector<std::string>{});
    EXPECT_EQ(WrongAnswers(fromFile, *lookups), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace lorvane::platform
