/*
 * Runs the Convert command's work: it converts a log, then either reports the failure or hands the
 * document, or its folder, to the desktop. Every message goes through the given MessageBoxes with
 * the caller's caption. A successful conversion can show up to two boxes: one when the desktop
 * would not open the target, then one with all the notes.
 */
#include "app/ConversionCommand.h"

#include "conversion/DesktopHandOver.h"

namespace lorvane::app {

std::string NotOpenedMessage(const std::string& documentPath,
                             const options::ConversionOptions& options) {
  // The option chooses between the two texts, because it also decides whether the document itself
  // or only its folder was handed over.
  const std::string_view what = options.StartGoogleEarthAfterConversion
                                    ? "No program here opens KML documents."
                                    : "The document's folder could not be shown.";
  return std::string(what) + " The document is at:\n" + documentPath;
}

std::string FailureMessage(const conversion::ConversionOutcome& outcome) {
  std::string text(outcome.Message);
  if (!outcome.Reason.empty()) text += "\n" + outcome.Reason;
  return text;
}

conversion::ConversionOutcome ConvertAndOpen(const std::string& logPath,
                                             const options::ConversionOptions& options,
                                             const nmea::ProgressCallback& progress,
                                             const placement::PlacementSystem& placement,
                                             MessageBoxes& messages, DesktopShell& shell,
                                             const std::string& caption) {
  conversion::ConversionOutcome outcome =
      conversion::ConvertLog(logPath, options, progress, placement);
  // Any status other than Converted is a failure, and the shell is never called then.
  if (outcome.Status != conversion::ConversionStatus::Converted) {
    messages.ShowMessage(FailureMessage(outcome), caption);
    return outcome;
  }
  if (!shell.Open(conversion::OpenTarget(outcome.DocumentPath, options))) {
    // Without a program that opens it, the document is still worth finding.
    messages.ShowMessage(NotOpenedMessage(outcome.DocumentPath, options), caption);
  }
  // Once the viewer has the document: the notes explain what it holds and
  // lacks, one message for all of them.
  if (!outcome.Notes.empty()) {
    std::string text;
    // Notes are joined by newlines without a trailing one, so notes "a" and "b" give "a\nb".
    for (const std::string& note : outcome.Notes) text += (text.empty() ? "" : "\n") + note;
    messages.ShowMessage(text, caption);
  }
  return outcome;
}

}  // namespace lorvane::app
