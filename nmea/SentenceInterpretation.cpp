#include "nmea/SentenceInterpretation.h"

#include <cstdint>
#include <string_view>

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

// The five kinds in the order they are tested.
struct SentenceKind {
  std::uint64_t Key;
  void (*Handle)(ConversionRun&);
};

constexpr SentenceKind kSentenceKinds[] = {
    {TagKey("$GPWPL"), HandleWpl}, {TagKey("$GPRMC"), HandleRmc}, {TagKey("$GPGGA"), HandleGga},
    {TagKey("$GPGSV"), HandleGsv}, {TagKey("$GPGSA"), HandleGsa},
};

}  // namespace

// All five tests run, in this order, each on what the handlers before it left
// of the sentence; only the GP talker is recognised.
void InterpretSentence(ConversionRun& run) {
  std::uint64_t key = TagKey(run.SentenceText);
  for (const SentenceKind& kind : kSentenceKinds) {
    if (key != kind.Key) continue;
    kind.Handle(run);
    // A handler cuts fields off the text, so the key is taken again after it.
    key = TagKey(run.SentenceText);
  }
}

void FinishOpenEpoch(ConversionRun& run) {
  if (run.Record.EpochOpen) HandOverPosition(run);
}

}  // namespace lorvane::nmea
