#include "cli/ConvertCommand.h"

#include <ostream>

#include "cli/ParallelConversions.h"
#include "cli/ProgressDisplay.h"
#include "conversion/DesktopHandOver.h"
#include "conversion/LogConversion.h"
#include "options/OptionsStore.h"
#include "platform/Shell.h"
#include "platform/Terminal.h"

namespace lorvane::cli {

std::string NotOpenedText(const std::string& target, platform::OpenResult result) {
  return target + (result == platform::OpenResult::NotStarted
                       ? ": not opened: no program to open it could be started\n"
                       : ": not opened: no program here opens it\n");
}

std::string NoteText(const std::string& logPath, const conversion::ConversionOutcome& outcome) {
  std::string text;
  for (const std::string& note : outcome.Notes) text += logPath + ": note: " + note + '\n';
  return text;
}

std::string FailureText(const std::string& logPath, const conversion::ConversionOutcome& outcome) {
  std::string text = logPath + ": " + std::string(outcome.Message) + '\n';
  if (!outcome.Reason.empty()) text += "  " + outcome.Reason + '\n';
  return text;
}

options::ConversionOptions EffectiveOptions(const CommandLine& command,
                                            platform::Registry& registry) {
  options::ConversionOptions options;
  if (!command.UseDefaults) options::LoadOptions(options, registry);
  for (const auto& [name, value] : command.OptionOverrides) {
    if (const auto* field = options::FindOptionField(name)) options.*(field->Field) = value;
  }
  return options;
}

options::ConversionOptions EffectiveOptions(const CommandLine& command) {
  platform::CurrentUserRegistry registry;
  return EffectiveOptions(command, registry);
}

int RunConversions(const CommandLine& command, std::ostream& out, std::ostream& err) {
  // Read once, before any job starts: every conversion sees the same options
  // and none of them touches the store.
  const options::ConversionOptions options = EffectiveOptions(command);

  const bool drawBars = !command.Quiet && platform::StandardErrorIsTerminal();
  ProgressDisplay display(drawBars ? &err : nullptr,
                          drawBars ? platform::StandardErrorColumns() : 0, command.Logs.size());

  ConversionHooks hooks;
  if (display.Drawing()) {
    hooks.Begin = [&](std::size_t index) { display.Begin(index, command.Logs[index]); };
    hooks.Receiver = [&](std::size_t index) { return display.Receiver(index); };
    hooks.End = [&](std::size_t index) { display.End(index); };
  }
  hooks.Report = [&](std::size_t index, const conversion::ConversionOutcome& outcome) {
    if (outcome.Status == conversion::ConversionStatus::Converted) {
      display.Print(out, outcome.DocumentPath + '\t' + std::to_string(outcome.Count) + '\n');
      if (!outcome.Notes.empty()) display.Print(err, NoteText(command.Logs[index], outcome));
      if (command.Open) {
        const std::string target = conversion::OpenTarget(outcome.DocumentPath, options);
        const platform::OpenResult opened = platform::OpenWithDesktop(target);
        if (opened != platform::OpenResult::Opened)
          display.Print(err, NotOpenedText(target, opened));
      }
    } else {
      display.Print(err, FailureText(command.Logs[index], outcome));
    }
  };

  const LogConverter convert = [&options](const std::string& logPath,
                                          const nmea::ProgressCallback& progress) {
    return conversion::ConvertLog(logPath, options, progress);
  };
  return ConvertInParallel(command.Logs, command.Jobs, convert, hooks);
}

}  // namespace lorvane::cli
