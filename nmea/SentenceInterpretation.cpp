#include "nmea/SentenceInterpretation.h"

#include <exception>
#include <string_view>

#include "nmea/PositionPlacemark.h"
#include "nmea/SentenceHandlers.h"
#include "nmea/WaypointPlacemark.h"
#include "platform/ConversionError.h"

namespace lorvane::nmea {
namespace {

// Whether the rest, upper-cased in ASCII, begins with `tag` (upper case).
bool BeginsWithTag(std::string_view rest, std::string_view tag) noexcept {
  if (rest.size() < tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    char c = rest[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != tag[i]) return false;
  }
  return true;
}

}  // namespace

// All five tests run, in this order, each on what the handlers before it left
// of the sentence; only the GP talker is recognised.
void InterpretSentence(ConversionRun& run) {
  if (BeginsWithTag(run.SentenceText, "$GPWPL")) HandleWpl(run);
  if (BeginsWithTag(run.SentenceText, "$GPRMC")) HandleRmc(run);
  if (BeginsWithTag(run.SentenceText, "$GPGGA")) HandleGga(run);
  if (BeginsWithTag(run.SentenceText, "$GPGSV")) HandleGsv(run);
  if (BeginsWithTag(run.SentenceText, "$GPGSA")) HandleGsa(run);
}

void FinishOpenEpoch(ConversionRun& run) {
  if (!run.Record.EpochOpen) return;
  try {
    WritePositionPlacemark(run);
  } catch (const ConversionError&) {
    throw;
  } catch (const std::exception&) {
    // Like any other flush: a failing position is dropped, the run goes on.
  }
}

}  // namespace lorvane::nmea
