#include "nmea/SentenceHandlers.h"

#include <algorithm>
#include <exception>
#include <string>

#include "nmea/FieldParsing.h"
#include "nmea/PositionPlacemark.h"
#include "platform/ConversionError.h"

namespace lorvane::nmea {
namespace {

constexpr std::size_t kPassesPerGsv = 4;
constexpr std::size_t kPassesPerGsa = 12;

// A field whose value is not needed.
void SkipField(std::string& rest) {
  static thread_local std::string ignored;
  TakeField(rest, true, ignored);
}

void NoteRecordSet(PositionRecord& record, std::string_view kind, std::string_view entry) {
  if (record.RecordSets.find(kind) == std::string::npos) record.RecordSets += entry;
}

// Runs `step`; a failure in it abandons only that step. Failures of the
// files (a full disk) are not the sentence's fault and end the run.
template <typename Step>
void Guarded(Step&& step) {
  try {
    step();
  } catch (const ConversionError&) {
    throw;
  } catch (const std::exception&) {
  }
}

// Latitude and longitude, each with its hemisphere, as signed degrees.
void TakeCoordinates(std::string& rest, PositionRecord& record) {
  static thread_local std::string hemisphere;
  TakeField(rest, true, record.Latitude);
  TakeField(rest, true, hemisphere);
  NmeaCoordToDegrees(hemisphere, record.Latitude);
  TakeField(rest, true, record.Longitude);
  TakeField(rest, true, hemisphere);
  NmeaCoordToDegrees(hemisphere, record.Longitude);
}

// hhmmss (or hhmmss.ss) as hh:mm:ss: a colon before the last four
// characters, then one before the last two, each at the front when the text
// is shorter. So 2359 gives ":23:59" and an empty field "::".
std::string TimeText(std::string_view rest) {
  const std::size_t comma = rest.find(',');
  const std::size_t point = rest.find('.');
  std::size_t end = comma == std::string_view::npos ? 0 : comma;
  if (point != std::string_view::npos && point < comma) end = point;
  std::string time(rest.substr(0, end));
  time.insert(time.size() < 4 ? 0 : time.size() - 4, 1, ':');
  time.insert(time.size() < 2 ? 0 : time.size() - 2, 1, ':');
  return time;
}

}  // namespace

void AdvanceEpoch(ConversionRun& run) {
  PositionRecord& record = run.Record;
  std::string time = TimeText(run.SentenceText);
  // Whether an epoch is open is a flag of its own, so that a position at
  // 00:00:00 UTC is not merged into the next second.
  if (!record.EpochOpen) {
    record.EpochOpen = true;
    record.Time = std::move(time);
    return;
  }
  if (time != record.Time) {
    WritePositionPlacemark(run);
    ResetPositionRecord(record);
    record.Time = std::move(time);
  }
}

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//        time   st latitude   longitude   speed course date   magnetic
void HandleRmc(ConversionRun& run) {
  Guarded([&] {
    std::string& rest = run.SentenceText;
    if (!HasExpectedFieldCount(rest)) return;
    SkipField(rest);  // tag
    AdvanceEpoch(run);
    SkipField(rest);  // time, already taken by AdvanceEpoch
    SkipField(rest);  // status: validity is judged from the coordinates later
    TakeCoordinates(rest, run.Record);
    TakeField(rest, true, run.Record.SpeedKnots);
    NoteRecordSet(run.Record, "RMC", "RMC ");
  });
}

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//        time   latitude   longitude   q used hdop alt   separation
void HandleGga(ConversionRun& run) {
  Guarded([&] {
    std::string& rest = run.SentenceText;
    PositionRecord& record = run.Record;
    if (!HasExpectedFieldCount(rest)) return;
    SkipField(rest);  // tag
    AdvanceEpoch(run);
    SkipField(rest);  // time
    TakeCoordinates(rest, record);
    SkipField(rest);  // fix quality
    record.SatellitesUsed = TakeIntegerField(rest, true);
    // Receivers without a fix write 0 or nothing here.
    if (record.SatellitesUsed == 0) record.SatellitesUsed = 3;
    TakeField(rest, true, record.Hdop);
    TakeField(rest, true, record.Altitude);
    SkipField(rest);  // unit
    TakeField(rest, true, record.GeoidSeparation);
    SkipField(rest);  // unit
    NoteRecordSet(record, "GGA", "GGA ");
  });
}

// $GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74
//        total message inview, then four times: prn, elevation, azimuth, snr
void HandleGsv(ConversionRun& run) {
  std::string& rest = run.SentenceText;
  PositionRecord& record = run.Record;
  // The checksum becomes one more field, so that the last satellite field
  // ends in a comma like the others.
  std::replace(rest.begin(), rest.end(), '*', ',');
  Guarded([&] {
    SkipField(rest);  // tag
    SkipField(rest);  // total number of messages
    Guarded([&] {
      if (TakeIntegerField(rest, true) == 1) record.SatelliteCount = 0;  // a new group
    });
    TakeField(rest, true, record.SatellitesInView);
    Guarded([&] {
      for (std::size_t pass = 0; pass < kPassesPerGsv; ++pass) {
        // An empty satellite number ends the satellites of this sentence.
        const std::size_t comma = rest.find(',');
        if (comma == std::string::npos || comma < 1) break;
        SatelliteEntry entry;
        entry.Prn = TakeIntegerField(rest, true);
        entry.Elevation = TakeIntegerField(rest, true);
        entry.Azimuth = TakeIntegerField(rest, true);
        entry.Snr = TakeIntegerField(rest, true);
        // A group whose first message was lost cannot overrun the table:
        // satellites beyond it are dropped.
        if (record.SatelliteCount >= 0 &&
            static_cast<std::size_t>(record.SatelliteCount) < kSatelliteTableSize) {
          record.SatelliteTable[static_cast<std::size_t>(record.SatelliteCount++)] = entry;
        }
      }
    });
  });
  NoteRecordSet(record, "GSV", "GSV ");
}

// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
//        mode fix, then twelve satellite numbers, PDOP, HDOP, VDOP
void HandleGsa(ConversionRun& run) {
  std::string& rest = run.SentenceText;
  PositionRecord& record = run.Record;
  record.UsedPrnSet.reset();
  std::replace(rest.begin(), rest.end(), '*', ',');
  Guarded([&] {
    SkipField(rest);  // tag
    SkipField(rest);  // mode
    SkipField(rest);  // fix type
    record.SatellitesUsed = 0;
    for (std::size_t pass = 0; pass < kPassesPerGsa; ++pass) {
      // The first empty field ends the list of satellites used.
      if (rest.empty() || rest.front() == ',') break;
      ++record.SatellitesUsed;
      std::int32_t prn = 0;
      if (rest.find(',') == std::string::npos) {
        // A sentence cut short without a comma after its last number: that
        // number is the final field.
        prn = ParseInteger(rest).value_or(0);
        rest.clear();
      } else {
        prn = TakeIntegerField(rest, true);
      }
      if (prn >= 0 && prn <= 255) record.UsedPrnSet.set(static_cast<std::size_t>(prn));
    }
  });
  NoteRecordSet(record, "GSA", "GSA ");
}

}  // namespace lorvane::nmea
