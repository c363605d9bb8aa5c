// How far a malformed sentence may reach: it abandons one step of a handler
// or one position, never the conversion.
#pragma once

#include <stdexcept>

namespace lorvane::nmea {

// Runs `step` and returns true; when the step fails on a malformed text, the
// failure abandons that step alone and false is returned. What a malformed
// text can raise is the standard library's complaint about the text or a
// position in it (std::invalid_argument, std::out_of_range). Everything
// else, a full disk or memory running out above all, passes on and ends the
// conversion: a document silently missing placemarks is worse than none.
template <typename Step>
bool AbsorbMalformedText(Step&& step) {
  try {
    step();
    return true;
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  return false;
}

}  // namespace lorvane::nmea
