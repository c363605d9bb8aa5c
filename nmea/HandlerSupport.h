// What the sentence handlers share: the rest of the sentence they cut their
// fields off, and the few ways they fill the record with what they cut.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "nmea/FieldCutting.h"
#include "nmea/PositionRecord.h"
#include "nmea/SatelliteSystems.h"

namespace lorvane::nmea::detail {

// The rest of run.SentenceText as a view that the handler cuts its fields
// off; when the handler is done, the text loses what was cut, so that the
// kind tests after it see the same rest as before. Cutting a view costs
// nothing, where every cut off the text itself moved all that followed.
class SentenceRest {
 public:
  explicit SentenceRest(std::string& text) : text_(text), rest_(text) {}
  ~SentenceRest() { text_.erase(0, static_cast<std::size_t>(rest_.data() - text_.data())); }
  SentenceRest(const SentenceRest&) = delete;
  SentenceRest& operator=(const SentenceRest&) = delete;

  std::string_view& View() noexcept { return rest_; }

 private:
  std::string& text_;
  std::string_view rest_;
};

// `field` into a record's text. The field views the sentence, never the
// text itself, so the general assignment's care for overlaps is not needed;
// the text's room is reused from epoch to epoch.
inline void Keep(std::string& text, std::string_view field) {
  text.resize(field.size());
  if (!field.empty()) std::memcpy(text.data(), field.data(), field.size());
}

// Latitude and longitude, each with its hemisphere, as the receiver wrote
// them; the position's writer turns them into degrees.
inline void TakeCoordinates(std::string_view& rest, PositionRecord& record) {
  Keep(record.Latitude, CutField(rest));
  Keep(record.LatitudeHemisphere, CutField(rest));
  Keep(record.Longitude, CutField(rest));
  Keep(record.LongitudeHemisphere, CutField(rest));
  record.CoordinatesRaw = true;
}

// Whether `text` holds the three letters of `kind` anywhere. The list of
// kinds is a few entries long: a loop that looks at the first letter alone
// at most places beats a general search.
inline bool Holds(std::string_view text, std::string_view kind) noexcept {
  const char first = kind[0];
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (text[i] == first && text[i + 1] == kind[1] && text[i + 2] == kind[2]) return true;
  }
  return false;
}

// `kind` has three letters; `entry` is what the list gains.
inline void NoteRecordSet(PositionRecord& record, std::string_view kind, std::string_view entry) {
  if (!Holds(record.RecordSets, kind)) record.RecordSets += entry;
}

// The text of `sentence` before its checksum.
inline std::string_view BeforeChecksum(std::string_view sentence) noexcept {
  return sentence.substr(0, sentence.find('*'));
}

// The text before the next ',' or the end of `fields`, cut off it, where
// `fields` ends at the checksum: the last field has no comma after it.
inline std::string_view CutFieldBeforeChecksum(std::string_view& fields) noexcept {
  const std::size_t comma = fields.find(',');
  const std::string_view field = fields.substr(0, comma);
  fields.remove_prefix(comma == std::string_view::npos ? fields.size() : comma + 1);
  return field;
}

// The commas of `sentence` before its checksum: one fewer than its fields.
inline std::size_t CommasBeforeChecksum(std::string_view sentence) noexcept {
  return CountCommas(BeforeChecksum(sentence));
}

// The system of the talker of `sentence` ("$GLGSV,..." gives GLONASS).
inline SatelliteSystem TalkerSystem(std::string_view sentence) noexcept {
  return sentence.size() >= 3 ? SystemOfTalker(sentence[1], sentence[2]) : SatelliteSystem::Other;
}

}  // namespace lorvane::nmea::detail
