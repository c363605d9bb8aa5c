#include "app/ConversionCommand.h"

#include "platform/FileSystem.h"

namespace lorvane::app {

std::string DocumentFolder(std::string_view documentPath) {
  const std::size_t nameStart = platform::FileNameStart(documentPath);
  if (nameStart == 0) return std::string(".") + platform::PreferredSeparator();
  return std::string(documentPath.substr(0, nameStart));
}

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
  } else if (options.StartGoogleEarthAfterConversion) {
    shell.Open(outcome.DocumentPath);
  } else {
    shell.Open(DocumentFolder(outcome.DocumentPath));
  }
  return outcome;
}

}  // namespace lorvane::app
