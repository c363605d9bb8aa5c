// What the Convert command does between disabling the window and restoring
// it: convert the log, tell the user about a failure, or hand the document to
// the desktop.
#pragma once

#include <string>
#include <string_view>

#include "app/Interaction.h"
#include "conversion/LogConversion.h"
#include "options/ConversionOptions.h"
#include "util/MailTools.h"

namespace lorvane::app {

// The message box's text for a conversion that gave no document: its one
// message and, where the reason is known, the reason on a second line.
std::string FailureMessage(const conversion::ConversionOutcome& outcome);

// Converts the log at `logPath` and then, on success, opens the document
// (`StartGoogleEarthAfterConversion`) or its folder through `shell`; on
// failure shows the outcome's one message with `caption` and opens nothing.
// Returns the outcome.
conversion::ConversionOutcome ConvertAndOpen(const std::string& logPath,
                                             const options::ConversionOptions& options,
                                             const nmea::ProgressCallback& progress,
                                             const util::PlacementSystem& placement,
                                             MessageBoxes& messages, DesktopShell& shell,
                                             const std::string& caption);

}  // namespace lorvane::app
