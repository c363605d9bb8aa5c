// What a conversion saw of the sentences that make positions: enough to tell
// the user why a log gave none.
#pragma once

#include <string>
#include <vector>

namespace lorvane::nmea {

struct SentenceCensus {
  // Whether any RMC or GGA sentence came, of any talker, whole or not; and
  // whether one of the talkers being read came.
  bool PositionSentencesSeen = false;
  bool ReadPositionSentencesSeen = false;
  // The tags of the RMC and GGA sentences passed over because only the GP
  // talker is read ("$GNRMC", "$GNGGA"), upper-cased, each once, in the
  // order they first came; at most kMaxOtherTalkerTags of them.
  std::vector<std::string> OtherTalkerTags;
  // Whether GLL sentences came, of any talker and of the GP talker: a log
  // without RMC and GGA is read from them. The tags of the other talkers'
  // ones ("$GNGLL"), as OtherTalkerTags.
  bool GllSeen = false;
  bool GpGllSeen = false;
  std::vector<std::string> OtherTalkerGllTags;
  // Whether an RMC sentence, of any talker, gave a date. Read only for time
  // stamps: a log without one gets none, and the user is told.
  bool DateSeen = false;

  static constexpr std::size_t kMaxOtherTalkerTags = 8;
};

}  // namespace lorvane::nmea
