// What lorvane-convert does once its command line is read.
#pragma once

#include <iosfwd>

#include "cli/CommandLine.h"
#include "options/ConversionOptions.h"

namespace lorvane::cli {

// The options a run starts from: the stored ones (or the defaults with
// --defaults), then the overrides of the command line.
options::ConversionOptions EffectiveOptions(const CommandLine& command);

// Converts every log of the command line in order; one line on `out` per
// document ("path<TAB>count"), one on `err` per failure ("log: message").
// Returns the exit status: 0 when all converted, 1 when any failed.
int RunConversions(const CommandLine& command, std::ostream& out, std::ostream& err);

}  // namespace lorvane::cli
