#include "nmea/ConversionRun.h"

#include <algorithm>
#include <utility>

#include "nmea/EpochTime.h"
#include "nmea/TimeStamps.h"

namespace lorvane::nmea {
namespace {

constexpr std::uint64_t kNanosecondsPerDay = 86400ull * 1000000000ull;

// The time of `record`'s epoch in nanoseconds of the day; 0 for a time that
// no clock shows.
std::uint64_t TimeOf(const PositionRecord& record) noexcept {
  return ReadTimeOfDay(record.Time).value_or(0);
}

// How far `time` lies after `reference`, across midnight when it is earlier.
std::uint64_t After(std::uint64_t time, std::uint64_t reference) noexcept {
  return time >= reference ? time - reference : time + kNanosecondsPerDay - reference;
}

void HandOver(ConversionRun& run, PositionRecord& record) {
  record.LogBytesRead = run.LogBytesRead;
  run.Positions.Add(record);
  ++run.PositionCount;
}

// Hands over the held epoch that comes first after the last one handed
// over (from the log's first epoch on, before any was).
void HandOverEarliest(ConversionRun& run) {
  std::vector<PositionRecord>& held = run.HeldEpochs;
  const std::uint64_t reference = run.LastHandedTime;
  const auto earliest =
      std::min_element(held.begin(), held.end(), [reference](const auto& a, const auto& b) {
        return After(TimeOf(a), reference) < After(TimeOf(b), reference);
      });
  run.LastHandedTime = TimeOf(*earliest);
  HandOver(run, *earliest);
  held.erase(earliest);
}

}  // namespace

void HandOverPosition(ConversionRun& run) { HandOver(run, run.Record); }

void SwitchEpoch(ConversionRun& run, std::string& time) {
  std::vector<PositionRecord>& held = run.HeldEpochs;
  const auto returning = std::find_if(held.begin(), held.end(), [&time](const auto& epoch) {
    return SameEpochTime(epoch.Time, time);
  });
  if (returning != held.end()) {
    std::swap(run.Record, *returning);
    return;
  }
  // Until a position is handed on, the order of time starts at the log's
  // first epoch.
  if (run.PositionCount == 0 && held.empty()) run.LastHandedTime = TimeOf(run.Record);
  // The new epoch takes over what the current one carries on (the sky, the
  // date), as every new epoch does.
  held.push_back(run.Record);
  ResetPositionRecord(run.Record);
  run.Record.Time.swap(time);
  if (held.size() > kHeldEpochs) HandOverEarliest(run);
}

void HandOverHeldEpochs(ConversionRun& run) {
  if (run.PositionCount == 0 && run.HeldEpochs.empty()) run.LastHandedTime = TimeOf(run.Record);
  run.HeldEpochs.push_back(run.Record);
  while (!run.HeldEpochs.empty()) HandOverEarliest(run);
}

}  // namespace lorvane::nmea
