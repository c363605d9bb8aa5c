// What the Convert command does between disabling the window and restoring
// it: convert the log, tell the user about a failure, or hand the document to
// the desktop.
#pragma once

#include <string>
#include <string_view>

#include "app/Interaction.h"
#include "conversion/LogConversion.h"
#include "options/ConversionOptions.h"
#include "placement/OutputPlacement.h"

namespace lorvane::app {

// The message box's text for a conversion that gave no document: its one
// message and, where the reason is known, the reason on a second line.
std::string FailureMessage(const conversion::ConversionOutcome& outcome);

// The message box's text when the desktop would not open the document (or
// its folder): that, and where the document is.
std::string NotOpenedMessage(const std::string& documentPath,
                             const options::ConversionOptions& options);

// Converts the log at `logPath` and then, on success, opens the document
// (`StartGoogleEarthAfterConversion`) or its folder through `shell`; on
// failure shows the outcome's one message with `caption` and opens nothing.
// When the desktop does not open the document, says so and where it is; a
// note of the outcome (a log without a date for time stamps) is shown last.
// Returns the outcome.
conversion::ConversionOutcome ConvertAndOpen(const std::string& logPath,
                                             const options::ConversionOptions& options,
                                             const nmea::ProgressCallback& progress,
                                             const placement::PlacementSystem& placement,
                                             MessageBoxes& messages, DesktopShell& shell,
                                             const std::string& caption);

}  // namespace lorvane::app
