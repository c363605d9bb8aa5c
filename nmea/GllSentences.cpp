// The positions of a log that holds no RMC and no GGA sentence, from its
// GLL sentences, with the speed of its VTG sentences.
#include <string_view>

#include "kml/NumberWriting.h"
#include "lognumbers/NumberReading.h"
#include "nmea/HandlerSupport.h"
#include "nmea/SentenceHandlers.h"

namespace lorvane::nmea {
namespace {

using detail::CommasBeforeChecksum;
using detail::CutFieldBeforeChecksum;
using detail::Keep;
using detail::NoteRecordSet;
using detail::SentenceRest;
using detail::TakeCoordinates;

// Kilometres an hour in a knot.
constexpr double kKmhPerKnot = 1.852;

}  // namespace

// $GPGLL,4916.45,N,12311.12,W,225444,A,A*1D
//        latitude  longitude   time   status mode (NMEA 2.3 on)
// Sentences of NMEA 1.5, without time and status, make no position.
void HandleGll(ConversionRun& run) {
  SentenceRest sentence(run.SentenceText);
  std::string_view& rest = sentence.View();
  const std::size_t commas = CommasBeforeChecksum(rest);
  if (commas != 6 && commas != 7) return;
  std::string_view fields = detail::BeforeChecksum(rest);
  CutFieldBeforeChecksum(fields);  // tag
  std::string_view coordinates = fields;
  for (int field = 0; field < 4; ++field) CutFieldBeforeChecksum(fields);
  AdvanceEpoch(run, fields);
  CutFieldBeforeChecksum(fields);  // time
  // Receivers without a fix say V, and often still write the last place.
  if (CutFieldBeforeChecksum(fields) != "V") TakeCoordinates(coordinates, run.Record);
  rest.remove_prefix(static_cast<std::size_t>(fields.data() - rest.data()));
  NoteRecordSet(run.Record, "GLL", "GLL ");
}

// $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A*25
//        course   magnetic  knots   km/h    mode (NMEA 2.3 on)
void HandleVtg(ConversionRun& run) {
  SentenceRest sentence(run.SentenceText);
  std::string_view& rest = sentence.View();
  const std::size_t commas = CommasBeforeChecksum(rest);
  if (commas != 8 && commas != 9) return;
  std::string_view fields = detail::BeforeChecksum(rest);
  for (int field = 0; field < 5; ++field) CutFieldBeforeChecksum(fields);  // tag, courses
  const std::string_view knots = CutFieldBeforeChecksum(fields);
  CutFieldBeforeChecksum(fields);  // N
  const std::string_view kmh = CutFieldBeforeChecksum(fields);
  rest.remove_prefix(static_cast<std::size_t>(fields.data() - rest.data()));
  PositionRecord& record = run.Record;
  if (!knots.empty()) {
    Keep(record.SpeedKnots, knots);
  } else if (const auto speed = lognumbers::ReadStrictNumber(kmh)) {
    record.SpeedKnots.clear();
    kml::AppendFormattedNumber(record.SpeedKnots, *speed / kKmhPerKnot);
  } else {
    return;
  }
  NoteRecordSet(record, "VTG", "VTG ");
}

}  // namespace lorvane::nmea
