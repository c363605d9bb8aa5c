#include "app/ConversionCommand.h"

#include "conversion/DesktopHandOver.h"

namespace lorvane::app {

conversion::ConversionOutcome ConvertAndOpen(const std::string& logPath,
                                             const options::ConversionOptions& options,
                                             const nmea::ProgressCallback& progress,
                                             const util::PlacementSystem& placement,
                                             MessageBoxes& messages, DesktopShell& shell,
                                             const std::string& caption) {
  conversion::ConversionOutcome outcome =
      conversion::ConvertLog(logPath, options, progress, placement);
  if (outcome.Status != conversion::ConversionStatus::Converted) {
    messages.ShowMessage(std::string(outcome.Message), caption);
  } else {
    shell.Open(conversion::OpenTarget(outcome.DocumentPath, options));
  }
  return outcome;
}

}  // namespace lorvane::app
