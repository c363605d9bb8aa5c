// The terminal on standard error, where lorvane-convert draws its progress.
#pragma once

#include <cstddef>

namespace lorvane::platform {

// True when standard error is a terminal that understands cursor movement:
// a terminal device whose TERM is set and is not "dumb".
bool StandardErrorIsTerminal() noexcept;

// The width of the terminal on standard error in columns; 80 when the system
// does not tell.
std::size_t StandardErrorColumns() noexcept;

}  // namespace lorvane::platform
