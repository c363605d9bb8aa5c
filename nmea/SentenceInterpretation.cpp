#include "nmea/SentenceInterpretation.h"

#include <cstdint>
#include <exception>
#include <string_view>

#include "nmea/PositionPipeline.h"
#include "nmea/SentenceHandlers.h"
#include "nmea/WaypointPlacemark.h"
#include "platform/ConversionError.h"

namespace lorvane::nmea {
namespace {

// The first six characters of `rest`, upper-cased in ASCII, as one number;
// 0 for a shorter rest. A kind test is then one comparison.
constexpr std::uint64_t TagKey(std::string_view rest) noexcept {
  if (rest.size() < 6) return 0;
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    char c = rest[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    key = (key << 8) | static_cast<unsigned char>(c);
  }
  return key;
}

constexpr std::uint64_t kWplKey = TagKey("$GPWPL");
constexpr std::uint64_t kRmcKey = TagKey("$GPRMC");
constexpr std::uint64_t kGgaKey = TagKey("$GPGGA");
constexpr std::uint64_t kGsvKey = TagKey("$GPGSV");
constexpr std::uint64_t kGsaKey = TagKey("$GPGSA");

}  // namespace

// All five tests run, in this order, each on what the handlers before it left
// of the sentence; only the GP talker is recognised.
void InterpretSentence(ConversionRun& run) {
  // A handler cuts fields off the text, so the key is taken again after it.
  std::uint64_t key = TagKey(run.SentenceText);
  if (key == kWplKey) {
    HandleWpl(run);
    key = TagKey(run.SentenceText);
  }
  if (key == kRmcKey) {
    HandleRmc(run);
    key = TagKey(run.SentenceText);
  }
  if (key == kGgaKey) {
    HandleGga(run);
    key = TagKey(run.SentenceText);
  }
  if (key == kGsvKey) {
    HandleGsv(run);
    key = TagKey(run.SentenceText);
  }
  if (key == kGsaKey) HandleGsa(run);
}

void FinishOpenEpoch(ConversionRun& run) {
  if (!run.Record.EpochOpen) return;
  try {
    HandOverPosition(run);
  } catch (const platform::ConversionError&) {
    throw;
  } catch (const std::exception&) {
    // Like any other flush: a failing position is dropped, the run goes on.
  }
}

}  // namespace lorvane::nmea
