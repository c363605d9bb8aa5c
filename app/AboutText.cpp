/*
 * Builds the about box's text: the program's name and version, a fixed description of what it
 * converts, and the home page address.
 */
#include "app/AboutText.h"

#include "lorvane/WebAddresses.h"

namespace lorvane::app {

std::string AboutText() {
  std::string text = "Lorvane ";
  text += kProgramVersion;
  text +=
      "\n\nTurns the log of a GPS receiver (NMEA 0183) or of a navigation device into a "
      "KML document for Google Earth.\n\nHome page: ";
  text += kHomepageUrl;
  return text;
}

}  // namespace lorvane::app
