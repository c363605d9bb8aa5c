#include "nmea/SentenceInterpretation.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/FieldCutting.h"
#include "nmea/SentenceHandlers.h"
#include "platform/AsciiText.h"

namespace lorvane::nmea {
namespace {

// The first six characters of `rest`, upper-cased in ASCII, as one number;
// 0 for a shorter rest. A kind test is then one comparison.
constexpr std::uint64_t TagKey(std::string_view rest) noexcept {
  if (rest.size() < 6) return 0;
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    key = (key << 8) | static_cast<unsigned char>(platform::UpperAscii(rest[i]));
  }
  return key;
}

// The key of `rest` as if its talker were GP, when it begins with "$" and a
// talker; 0 otherwise. Reads the kinds of every talker.
std::uint64_t AnyTalkerKey(std::string_view rest) noexcept {
  if (rest.size() < 6 || rest[0] != '$' || !IsTalker(rest[1], rest[2])) return 0;
  char gp[6] = {'$', 'G', 'P', rest[3], rest[4], rest[5]};
  return TagKey(std::string_view(gp, sizeof gp));
}

// The five kinds in the order they are tested.
struct SentenceKind {
  std::uint64_t Key;
  void (*Handle)(ConversionRun&);
};

constexpr std::uint64_t kRmcKey = TagKey("$GPRMC");
constexpr std::uint64_t kGgaKey = TagKey("$GPGGA");

constexpr SentenceKind kSentenceKinds[] = {
    {TagKey("$GPWPL"), HandleWpl}, {kRmcKey, HandleRmc},          {kGgaKey, HandleGga},
    {TagKey("$GPGSV"), HandleGsv}, {TagKey("$GPGSA"), HandleGsa},
};

// The kind in the last three characters of a key.
constexpr std::uint64_t KindOf(std::uint64_t key) noexcept { return key & 0xFFFFFFu; }

// Notes an RMC or GGA sentence of any talker, and the tag of one that the
// GP-only reading passes over.
void NotePositionSentence(SentenceCensus& census, std::string_view sentence, std::uint64_t key,
                          bool anyTalker) {
  if (key == kRmcKey || key == kGgaKey) {
    census.PositionSentencesSeen = true;
    census.ReadPositionSentencesSeen = true;
    return;
  }
  // Every sentence passes here: most are of other kinds and end at once.
  if (anyTalker || (KindOf(key) != KindOf(kRmcKey) && KindOf(key) != KindOf(kGgaKey))) return;
  const std::uint64_t otherKey = AnyTalkerKey(sentence);
  if (otherKey != kRmcKey && otherKey != kGgaKey) return;
  census.PositionSentencesSeen = true;
  std::vector<std::string>& tags = census.OtherTalkerTags;
  const std::string_view tag = sentence.substr(0, 6);
  if (tags.size() >= SentenceCensus::kMaxOtherTalkerTags ||
      std::any_of(tags.begin(), tags.end(), [tag](const std::string& known) {
        return platform::EqualIgnoringCase(known, tag);
      })) {
    return;
  }
  std::string& added = tags.emplace_back(tag);
  for (char& c : added) c = platform::UpperAscii(c);
}

}  // namespace

// All five tests run, in this order, each on what the handlers before it left
// of the sentence. Only the GP talker is recognised, unless every talker is
// to be read.
void InterpretSentence(ConversionRun& run) {
  const bool anyTalker = run.Options.AllSatelliteSystems;
  const auto keyOf = [anyTalker](std::string_view rest) {
    return anyTalker ? AnyTalkerKey(rest) : TagKey(rest);
  };
  std::uint64_t key = keyOf(run.SentenceText);
  NotePositionSentence(run.Census, run.SentenceText, key, anyTalker);
  for (const SentenceKind& kind : kSentenceKinds) {
    if (key != kind.Key) continue;
    kind.Handle(run);
    // A handler cuts fields off the text, so the key is taken again after it.
    key = keyOf(run.SentenceText);
  }
}

void FinishOpenEpoch(ConversionRun& run) {
  if (!run.Record.EpochOpen) return;
  if (run.Options.SubSecondPositions) {
    HandOverHeldEpochs(run);
  } else {
    HandOverPosition(run);
  }
}

}  // namespace lorvane::nmea
