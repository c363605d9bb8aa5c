#include "nmea/SentenceHandlers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "kml/NumberWriting.h"
#include "lognumbers/NumberReading.h"
#include "nmea/EpochTime.h"
#include "nmea/FieldCutting.h"
#include "nmea/HandlerSupport.h"
#include "nmea/NmeaCoordinate.h"
#include "nmea/UnreadRmcDates.h"
#include "nmea/UsedSatelliteLists.h"
#include "nmea/WaypointPlacemark.h"
#include "platform/AsciiText.h"

namespace lorvane::nmea {
namespace {

using detail::CommasBeforeChecksum;
using detail::Keep;
using detail::NoteRecordSet;
using detail::SentenceRest;
using detail::TakeCoordinates;
using detail::TalkerSystem;

constexpr std::size_t kPassesPerGsv = 4;

// No sentence, however malformed, ends a conversion: the handlers cut and
// read their fields with calls that cannot fail, and index the satellite
// set only within its bounds. What can still fail, keeping a text or growing
// the table when memory runs out, ends the conversion as it should.
static_assert(noexcept(CutField(std::declval<std::string_view&>())));
static_assert(noexcept(CutIntegerField(std::declval<std::string_view&>())));
static_assert(noexcept(lognumbers::ParseInteger(std::string_view())));
static_assert(noexcept(ExtendedSatelliteNumber(SatelliteSystem::Gps, 0)));

// The checksum becomes one more field, so that the last field ends in a
// comma like the others. Every '*' of the text changes, as before the cut.
void StarsToCommas(std::string& text) noexcept {
  char* next = text.data();
  char* const end = next + text.size();
  while (next != end) {
    next = static_cast<char*>(std::memchr(next, '*', static_cast<std::size_t>(end - next)));
    if (next == nullptr) break;
    *next++ = ',';
  }
}

// Whether the rest holds a ',' after at least one character: the test for
// one more satellite in a $GPGSV sentence.
bool NextFieldFilled(std::string_view rest) noexcept {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == ',') return i > 0;
  }
  return false;
}

// The system that a GSA sentence lists: the one its system id names, when
// it has one, else its talker's. The id is a nineteenth field, after the
// VDOP and before the checksum.
SatelliteSystem GsaSystem(std::string_view sentence) noexcept {
  if (CommasBeforeChecksum(sentence) == 18) {
    const std::string_view fields = sentence.substr(0, sentence.find('*'));
    const std::string_view id = fields.substr(fields.rfind(',') + 1);
    if (const auto system = SystemOfId(lognumbers::ParseInteger(id).value_or(0))) return *system;
  }
  return TalkerSystem(sentence);
}

// How many satellites a GSV sentence can list when every talker is read. A
// field after the last whole satellite is the signal id of NMEA 4.10, not
// the number of one more satellite.
std::size_t GsvPasses(std::string_view sentence) noexcept {
  const std::size_t commas = CommasBeforeChecksum(sentence);
  // Four fields before the satellites: tag, total, message, in view.
  if (commas >= 4 && (commas - 3) % 4 == 1) return std::min((commas - 3) / 4, kPassesPerGsv);
  return kPassesPerGsv;
}

// The signal id of a GSV sentence when every talker is read: a field after
// the last whole satellite, one hexadecimal digit ("1" GPS L1 C/A, "5" L5,
// "7" Galileo E1, ...). kNoSignalId without one, or for an empty field.
std::int32_t GsvSignal(std::string_view sentence) noexcept {
  const std::size_t commas = CommasBeforeChecksum(sentence);
  if (commas < 4 || (commas - 3) % 4 != 1) return kNoSignalId;
  const std::string_view fields = sentence.substr(0, sentence.find('*'));
  const std::string_view id = fields.substr(fields.rfind(',') + 1);
  if (id.size() != 1) return kNoSignalId;
  const char digit = platform::UpperAscii(id[0]);
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return kNoSignalId;
}

// A GSV message 1: a new group. Of the GP talker alone it replaces the whole
// table; with every system it replaces what its own system and signal
// reported before.
void StartSatelliteGroup(ConversionRun& run, SatelliteSystem system, std::int32_t signal) {
  PositionRecord& record = run.Record;
  if (run.Options.AllSatelliteSystems) {
    run.SatelliteSignals.StartGroup(system, signal, record.SatelliteTable);
  } else {
    record.SatelliteTable.clear();
  }
  record.SatelliteCount = static_cast<std::int32_t>(record.SatelliteTable.size());
}

// The satellites in view of one system's group; the record shows the sum
// over the systems whose groups came in this epoch. A system's groups of
// several signals count the same satellites: the largest of them counts.
// An unreadable count adds nothing.
void NoteSatellitesInView(PositionRecord& record, SatelliteSystem system, std::string_view field) {
  std::int32_t& inView = record.InViewOfSystem[static_cast<std::size_t>(system)];
  inView = std::max(inView, std::max(lognumbers::ParseInteger(field).value_or(0), 0));
  std::int64_t sum = 0;
  for (const std::int32_t inView : record.InViewOfSystem) {
    if (inView > 0) sum += inView;
  }
  record.SatellitesInView.clear();
  kml::AppendInteger(record.SatellitesInView, sum);
}

// The epoch of the time at the front of `rest`: opens the first, finishes
// the open one when the time differs.
void OpenEpochOf(ConversionRun& run, std::string_view rest) {
  PositionRecord& record = run.Record;
  // Every RMC and GGA sentence comes here: the text is built in a buffer
  // that keeps its room, and taken only when the epoch changes.
  std::string& time = run.EpochTime;
  WriteEpochTime(rest, time, run.Options.SubSecondPositions);
  // Whether an epoch is open is a flag of its own, so that a position at
  // 00:00:00 UTC is not merged into the next second.
  if (!record.EpochOpen) {
    record.EpochOpen = true;
    record.Time.swap(time);
    return;
  }
  if (SameEpochTime(time, record.Time)) return;
  if (run.Options.SubSecondPositions) {
    SwitchEpoch(run, time);
    return;
  }
  HandOverPosition(run);
  ResetPositionRecord(record);
  record.Time.swap(time);
}

}  // namespace

void AdvanceEpoch(ConversionRun& run, std::string_view rest) {
  OpenEpochOf(run, rest);
  TakeWaitingDate(run);
}

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//        time   st latitude   longitude   speed course date   magnetic
void HandleRmc(ConversionRun& run) {
  SentenceRest sentence(run.SentenceText);
  std::string_view& rest = sentence.View();
  if (!HasExpectedFieldCount(rest, run.Options.AllSatelliteSystems)) return;
  CutField(rest);  // tag
  AdvanceEpoch(run, rest);
  CutField(rest);  // time, already taken by AdvanceEpoch
  CutField(rest);  // status: validity is judged from the coordinates later
  TakeCoordinates(rest, run.Record);
  Keep(run.Record.SpeedKnots, CutField(rest));
  if (run.Options.TimeStamps) {
    CutField(rest);  // course
    // A broken date gives none: the epoch keeps the date of the RMC before.
    if (const auto date = ReadNmeaDate(CutField(rest))) {
      run.Record.Date = *date;
      run.Census.DateSeen = true;
    }
  }
  NoteRecordSet(run.Record, "RMC", "RMC ");
}

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//        time   latitude   longitude   q used hdop alt   separation
void HandleGga(ConversionRun& run) {
  SentenceRest sentence(run.SentenceText);
  std::string_view& rest = sentence.View();
  PositionRecord& record = run.Record;
  if (!HasExpectedFieldCount(rest, run.Options.AllSatelliteSystems)) return;
  CutField(rest);  // tag
  AdvanceEpoch(run, rest);
  CutField(rest);  // time
  TakeCoordinates(rest, record);
  CutField(rest);  // fix quality
  record.SatellitesUsed = CutIntegerField(rest);
  // Receivers without a fix write 0 or nothing here.
  if (record.SatellitesUsed == 0) record.SatellitesUsed = 3;
  Keep(record.Hdop, CutField(rest));
  Keep(record.Altitude, CutField(rest));
  CutField(rest);  // unit
  Keep(record.GeoidSeparation, CutField(rest));
  CutField(rest);  // unit
  NoteRecordSet(record, "GGA", "GGA ");
}

// $GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74
//        total message inview, then four times: prn, elevation, azimuth, snr
// NMEA 4.10 adds a signal id after the last satellite, which is read only
// when every talker is.
void HandleGsv(ConversionRun& run) {
  PositionRecord& record = run.Record;
  const bool allSystems = run.Options.AllSatelliteSystems;
  // Every system sends a group of its own; of the GP talker alone, the
  // latest group is all there is.
  const SatelliteSystem system = TalkerSystem(run.SentenceText);
  const std::size_t tableSize = allSystems ? kAllSystemsSatelliteTableSize : kSatelliteTableSize;
  const std::size_t passes = allSystems ? GsvPasses(run.SentenceText) : kPassesPerGsv;
  const std::int32_t signal = allSystems ? GsvSignal(run.SentenceText) : kNoSignalId;
  StarsToCommas(run.SentenceText);
  {
    SentenceRest sentence(run.SentenceText);
    std::string_view& rest = sentence.View();
    CutField(rest);  // tag
    CutField(rest);  // total number of messages
    if (CutIntegerField(rest) == 1) StartSatelliteGroup(run, system, signal);
    if (allSystems) {
      NoteSatellitesInView(record, system, CutField(rest));
    } else {
      Keep(record.SatellitesInView, CutField(rest));
    }
    for (std::size_t pass = 0; pass < passes; ++pass) {
      // An empty satellite number ends the satellites of this sentence.
      if (!NextFieldFilled(rest)) break;
      SatelliteEntry entry;
      entry.Prn = CutIntegerField(rest);
      entry.Elevation = CutIntegerField(rest);
      entry.Azimuth = CutIntegerField(rest);
      entry.Snr = CutIntegerField(rest);
      if (allSystems) {
        entry.Prn = ExtendedSatelliteNumber(system, entry.Prn);
        entry.System = system;
        run.SatelliteSignals.Report(entry, signal, record.SatelliteTable, tableSize);
      } else if (record.SatelliteTable.size() < tableSize) {
        // A group whose first message was lost cannot overrun the table:
        // satellites beyond it are dropped.
        record.SatelliteTable.push_back(entry);
      }
      record.SatelliteCount = static_cast<std::int32_t>(record.SatelliteTable.size());
    }
  }
  NoteRecordSet(record, "GSV", "GSV ");
}

// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
//        mode fix, then twelve satellite numbers, PDOP, HDOP, VDOP
// NMEA 4.10 adds the system id after the VDOP ($GNGSA,...,2.1,3*hh).
void HandleGsa(ConversionRun& run) {
  PositionRecord& record = run.Record;
  const bool allSystems = run.Options.AllSatelliteSystems;
  const SatelliteSystem system = allSystems ? GsaSystem(run.SentenceText) : SatelliteSystem::Gps;
  UsedList list;
  {
    SentenceRest sentence(run.SentenceText);
    std::string_view& rest = sentence.View();
    // The fields end at the checksum, whatever comes before it. A sentence
    // cut short without a comma after its last field has that field too.
    std::string_view fields = detail::BeforeChecksum(rest);
    const auto cutSlot = [&fields]() noexcept { return detail::CutFieldBeforeChecksum(fields); };
    cutSlot();  // tag
    cutSlot();  // mode
    cutSlot();  // fix type
    for (std::size_t slot = 0; slot < kSlotsPerGsa && !fields.empty(); ++slot) {
      // Receivers fill the slots in any order: an empty one is skipped.
      const std::string_view field = cutSlot();
      if (field.empty()) continue;
      std::int32_t prn = lognumbers::ParseInteger(field).value_or(0);
      if (allSystems) prn = ExtendedSatelliteNumber(system, prn);
      list.Numbers[list.Count++] = prn;
    }
    rest.remove_prefix(static_cast<std::size_t>(fields.data() - rest.data()));
  }
  if (allSystems) {
    AddUsedList(record, system, list);
  } else {
    // Of the GP talker alone every GSA sentence stands for the whole fix.
    record.UsedPrnSet.reset();
    record.SatellitesUsed = 0;
    AddUsedNumbers(record, list, 255);
  }
  NoteRecordSet(record, "GSA", "GSA ");
}

// $GPWPL,4807.038,N,01131.000,E,WPT1*6C
//        latitude   longitude   name
void HandleWpl(ConversionRun& run) {
  ++run.WaypointCount;  // counted before any field is read
  SentenceRest sentence(run.SentenceText);
  std::string_view& rest = sentence.View();
  Waypoint waypoint;
  CutField(rest);  // tag
  waypoint.Latitude = CutField(rest);
  NmeaCoordToDegrees(CutField(rest), waypoint.Latitude);
  waypoint.Longitude = CutField(rest);
  NmeaCoordToDegrees(CutField(rest), waypoint.Longitude);
  // Commas and blanks belong to the name; only the checksum ends it. Without
  // a checksum there is no telling where the name ends: it stays empty.
  const std::size_t star = rest.find('*');
  if (star != std::string_view::npos) waypoint.Name = rest.substr(0, star);
  WriteWaypointPlacemark(run.WaypointsSection, waypoint, run.Options);
}

}  // namespace lorvane::nmea
