#include "nmea/UnreadRmcDates.h"

#include "nmea/EpochTime.h"
#include "nmea/FieldCutting.h"

namespace lorvane::nmea {

// $GNRMC,081411.000,A,5541.1955,N,03737.2872,E,0.60,301.29,260514,,,A*74
//        time       st latitude    longitude    speed course date
void NoteUnreadRmcDate(ConversionRun& run, std::string_view sentence) {
  if (!HasExpectedFieldCount(sentence, true)) return;
  std::string_view rest = sentence;
  CutField(rest);  // tag
  WaitingDate waiting;
  WriteEpochTime(rest, waiting.Time, run.Options.SubSecondPositions);
  for (int field = 0; field < 8; ++field) CutField(rest);  // time to course
  const auto date = ReadNmeaDate(CutField(rest));
  if (!date) return;
  waiting.Date = *date;
  PositionRecord& record = run.Record;
  if (record.EpochOpen && SameEpochTime(waiting.Time, record.Time)) {
    record.Date = *date;
    run.Census.DateSeen = true;
    return;
  }
  run.Waiting = std::move(waiting);
}

void TakeWaitingDate(ConversionRun& run) {
  if (!run.Waiting) return;
  PositionRecord& record = run.Record;
  const bool itsEpoch = SameEpochTime(run.Waiting->Time, record.Time);
  if (!itsEpoch && record.Date.Known()) return;
  record.Date = run.Waiting->Date;
  run.Census.DateSeen = true;
  if (itsEpoch) run.Waiting.reset();
}

}  // namespace lorvane::nmea
