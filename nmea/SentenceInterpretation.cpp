#include "nmea/SentenceInterpretation.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nmea/FieldCutting.h"
#include "nmea/SentenceHandlers.h"
#include "nmea/UnreadRmcDates.h"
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
constexpr std::uint64_t kGllKey = TagKey("$GPGLL");
constexpr std::uint64_t kVtgKey = TagKey("$GPVTG");

constexpr SentenceKind kSentenceKinds[] = {
    {TagKey("$GPWPL"), HandleWpl}, {kRmcKey, HandleRmc},          {kGgaKey, HandleGga},
    {TagKey("$GPGSV"), HandleGsv}, {TagKey("$GPGSA"), HandleGsa},
};

// The kind in the last three characters of a key.
constexpr std::uint64_t KindOf(std::uint64_t key) noexcept { return key & 0xFFFFFFu; }

// Adds the upper-cased `tag` to `tags` unless it is there or the list is
// full.
void NoteTag(std::vector<std::string>& tags, std::string_view tag) {
  if (tags.size() >= SentenceCensus::kMaxOtherTalkerTags ||
      std::any_of(tags.begin(), tags.end(), [tag](const std::string& known) {
        return platform::EqualIgnoringCase(known, tag);
      })) {
    return;
  }
  std::string& added = tags.emplace_back(tag);
  for (char& c : added) c = platform::UpperAscii(c);
}

// Notes a GLL sentence of any talker.
void NoteGllSentence(SentenceCensus& census, std::string_view sentence) {
  census.GllSeen = true;
  if (SystemOfTalker(sentence[1], sentence[2]) == SatelliteSystem::Gps) {
    census.GpGllSeen = true;
  } else {
    NoteTag(census.OtherTalkerGllTags, sentence.substr(0, 6));
  }
}

// Notes an RMC, GGA or GLL sentence of any talker, and the tag of an RMC or
// GGA one that the GP-only reading passes over; with time stamps, that
// reading still takes the date of another talker's RMC sentence.
void NotePositionSentence(ConversionRun& run, std::string_view sentence, std::uint64_t key,
                          bool anyTalker) {
  SentenceCensus& census = run.Census;
  if (key == kRmcKey || key == kGgaKey) {
    census.PositionSentencesSeen = true;
    census.ReadPositionSentencesSeen = true;
    return;
  }
  // Every sentence passes here: most are of other kinds and end at once.
  const std::uint64_t kind = KindOf(key);
  if (kind == KindOf(kGllKey)) {
    if (AnyTalkerKey(sentence) == kGllKey) NoteGllSentence(census, sentence);
    return;
  }
  if (anyTalker || (kind != KindOf(kRmcKey) && kind != KindOf(kGgaKey))) return;
  const std::uint64_t otherKey = AnyTalkerKey(sentence);
  if (otherKey != kRmcKey && otherKey != kGgaKey) return;
  census.PositionSentencesSeen = true;
  NoteTag(census.OtherTalkerTags, sentence.substr(0, 6));
  if (otherKey == kRmcKey && run.Options.TimeStamps) NoteUnreadRmcDate(run, sentence);
}

// The sentences of a log read from its GLL sentences, of any talker.
void InterpretGllReading(ConversionRun& run) {
  const std::uint64_t key = AnyTalkerKey(run.SentenceText);
  if (key == kGllKey) {
    HandleGll(run);
  } else if (key == kVtgKey) {
    HandleVtg(run);
  }
}

}  // namespace

// All five tests run, in this order, each on what the handlers before it left
// of the sentence. Only the GP talker is recognised, unless every talker is
// to be read; the GLL and VTG sentences of a log read from them are of any
// talker.
void InterpretSentence(ConversionRun& run) {
  const bool anyTalker = run.Options.AllSatelliteSystems;
  const auto keyOf = [anyTalker](std::string_view rest) {
    return anyTalker ? AnyTalkerKey(rest) : TagKey(rest);
  };
  std::uint64_t key = keyOf(run.SentenceText);
  NotePositionSentence(run, run.SentenceText, key, anyTalker);
  for (const SentenceKind& kind : kSentenceKinds) {
    if (key != kind.Key) continue;
    kind.Handle(run);
    // A handler cuts fields off the text, so the key is taken again after it.
    key = keyOf(run.SentenceText);
  }
  if (run.Source == PositionSentences::Gll) InterpretGllReading(run);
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
