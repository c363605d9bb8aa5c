#include "robustness/EpochCount.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace lorvane::robustness {
namespace {

// Whether a coordinate field says nothing: empty, or digits that are all 0.
bool IsNoCoordinate(std::string_view field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == '0' || c == '.'; });
}

std::string_view Field(std::string_view sentence, int index) {
  for (int i = 0; i < index; ++i) {
    const std::size_t comma = sentence.find(',');
    if (comma == std::string_view::npos) return {};
    sentence.remove_prefix(comma + 1);
  }
  return sentence.substr(0, std::min(sentence.find(','), sentence.find('*')));
}

// Calls `visit(sentence)` for every sentence of the talkers read, but a
// maker's own, upper-cased, in the order of the log.
template <typename Visit>
void ForEachSentence(std::string_view log, bool anyTalker, Visit visit) {
  // A sentence runs from one '$' to the next or to its line end, whichever
  // comes first, and ends two characters after its '*'; only printable
  // bytes but '#' belong to it. The last byte of the log never does.
  log = log.substr(0, log.empty() ? 0 : log.size() - 1);
  for (std::size_t start = log.find('$'); start != std::string_view::npos;) {
    const std::size_t end = log.find('$', start + 1);
    std::string_view line = log.substr(start, end == std::string_view::npos ? end : end - start);
    line = line.substr(0, line.find_first_of("\r\n"));
    std::string sentence;
    for (char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte <= 0x7F && byte != '#')
        sentence += static_cast<char>(std::toupper(byte));
    }
    if (const std::size_t star = sentence.find('*'); star != std::string::npos) {
      sentence.resize(std::min(sentence.size(), star + 3));
    }
    start = end;
    if (sentence.size() < 6 || !std::isalpha(static_cast<unsigned char>(sentence[1])) ||
        !std::isalpha(static_cast<unsigned char>(sentence[2])) || sentence[1] == 'P') {
      continue;
    }
    if (!anyTalker && sentence.compare(1, 2, "GP") != 0) continue;
    visit(std::string_view(sentence));
  }
}

// Calls `visit(sentence, rmc)` for every whole RMC and GGA sentence of the
// talkers read, upper-cased, in the order of the log.
template <typename Visit>
void ForEachPositionSentence(std::string_view log, bool anyTalker, Visit visit) {
  ForEachSentence(log, anyTalker, [&](std::string_view sentence) {
    const std::string_view kind = sentence.substr(3, 3);
    const auto commas = std::count(sentence.begin(), sentence.end(), ',');
    const bool rmc = kind == "RMC" && commas >= 11 && commas <= 13;
    const bool gga = kind == "GGA" && commas == 14;
    if (rmc || gga) visit(sentence, rmc);
  });
}

// hhmmss or hhmmss.fff as milliseconds since midnight; nothing for a field
// that is no time of day.
std::optional<std::int64_t> Milliseconds(std::string_view field) {
  if (field.size() < 6) return std::nullopt;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(field[i])) != 0;
    if (i == 6 ? field[i] != '.' : !digit) return std::nullopt;
  }
  const auto number = [&](std::size_t at) {
    return (field[at] - '0') * 10 + (field[at + 1] - '0');
  };
  std::int64_t milliseconds = ((number(0) * 60 + number(2)) * 60 + number(4)) * 1000;
  std::int64_t scale = 100;
  for (std::size_t i = 7; i < field.size() && scale > 0; ++i, scale /= 10) {
    milliseconds += (field[i] - '0') * scale;
  }
  return milliseconds;
}

}  // namespace

bool HoldsPositionSentences(std::string_view log, bool anyTalker) {
  bool holds = false;
  ForEachSentence(log, anyTalker, [&holds](std::string_view sentence) {
    const std::string_view kind = sentence.substr(3, 3);
    if (kind == "RMC" || kind == "GGA") holds = true;
  });
  return holds;
}

EpochCount CountEpochs(std::string_view log, bool anyTalker) {
  EpochCount count;
  std::string lastTime;
  bool lastWithout = false;
  bool lastWithoutFix = false;
  bool any = false;
  const auto endEpoch = [&] {
    if (!any) return;
    if (lastWithout) ++count.withoutCoordinates;
    if (lastWithoutFix) ++count.withoutFix;
  };
  ForEachPositionSentence(log, anyTalker, [&](std::string_view sentence, bool rmc) {
    const std::string_view time = Field(sentence, 1);
    const std::string second(time.substr(0, time.find('.')));
    // RMC has its status before the coordinates.
    const int latitude = rmc ? 3 : 2;
    const bool noLatitude = IsNoCoordinate(Field(sentence, latitude));
    const bool noLongitude = IsNoCoordinate(Field(sentence, latitude + 2));
    if (!any || second != lastTime) {
      endEpoch();
      ++count.epochs;
      any = true;
      lastTime = second;
    }
    lastWithout = noLatitude && noLongitude;
    lastWithoutFix = noLatitude || noLongitude;
  });
  endEpoch();
  return count;
}

FixTimeCount CountFixTimes(std::string_view log, bool anyTalker) {
  FixTimeCount count;
  std::set<std::int64_t> times;
  bool any = false;
  std::optional<std::int64_t> last;
  std::string lastField;
  ForEachPositionSentence(log, anyTalker, [&](std::string_view sentence, bool) {
    const std::string_view field = Field(sentence, 1);
    const std::optional<std::int64_t> time = Milliseconds(field);
    // Two fields that are no time of day are the same run only when equal.
    const bool sameRun = any && (time ? last == time : !last && lastField == field);
    if (!sameRun) {
      ++count.epochs;
      if (time) ++count.epochsWithTime;
    }
    if (time) times.insert(*time);
    any = true;
    last = time;
    lastField = field;
  });
  count.distinctFixTimes = static_cast<int>(times.size());
  return count;
}

}  // namespace lorvane::robustness
