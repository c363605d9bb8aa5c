// What lorvane-convert does once its command line is read.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "conversion/LogConversion.h"
#include "options/ConversionOptions.h"
#include "platform/RegistryKey.h"
#include "platform/Shell.h"

namespace lorvane::cli {

// The options a run starts from: the ones stored in `registry` (or the
// defaults with --defaults, which leaves the store alone), then the overrides
// of the command line. The store is read, never written: only the window
// saves options.
options::ConversionOptions EffectiveOptions(const CommandLine& command,
                                            platform::Registry& registry);
// The same with the current user's store.
options::ConversionOptions EffectiveOptions(const CommandLine& command);

// What stderr shows for a log that did not convert: "log: message" and,
// where the reason is known, the reason on a second line, indented.
std::string FailureText(const std::string& logPath, const conversion::ConversionOutcome& outcome);

// What stderr shows for a log that converted with notes (read with every
// talker, no date for time stamps): "log: note: ..." on a line each.
std::string NoteText(const std::string& logPath, const conversion::ConversionOutcome& outcome);

// What stderr shows for a document (or folder) that --open handed to the
// desktop in vain: where it is, and that nothing opened it.
std::string NotOpenedText(const std::string& target, platform::OpenResult result);

// Converts every log of the command line, up to command.Jobs at once, with
// the options read once before the first one starts. Prints one line on
// `out` per document ("path<TAB>count") and one on `err` per failure
// ("log: message"), in the order of the logs. With a terminal on standard
// error and without --quiet, `err` also shows a progress bar per running
// log. With --open each document goes to the desktop as its line is printed.
// Returns the exit status: 0 when all converted, 1 when any failed.
int RunConversions(const CommandLine& command, std::ostream& out, std::ostream& err);

}  // namespace lorvane::cli
