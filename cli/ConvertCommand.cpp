#include "cli/ConvertCommand.h"

#include <ostream>

#include "conversion/LogConversion.h"
#include "options/OptionsStore.h"

namespace lorvane::cli {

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
  const options::ConversionOptions options = EffectiveOptions(command);
  int status = 0;
  for (const std::string& log : command.Logs) {
    const conversion::ConversionOutcome outcome = conversion::ConvertLog(log, options);
    if (outcome.Status == conversion::ConversionStatus::Converted) {
      out << outcome.DocumentPath << '\t' << outcome.Count << '\n' << std::flush;
    } else {
      err << log << ": " << outcome.Message << '\n' << std::flush;
      status = 1;
    }
  }
  return status;
}

}  // namespace lorvane::cli
