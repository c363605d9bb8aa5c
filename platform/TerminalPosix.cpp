/*
 * Answers from standard error's descriptor alone, through isatty, TERM and the TIOCGWINSZ ioctl.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/Terminal.h"

namespace lorvane::platform {

bool StandardErrorIsTerminal() noexcept {
  if (::isatty(STDERR_FILENO) != 1) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

std::size_t StandardErrorColumns() noexcept {
  struct winsize size {};
  // A reported width of 0 falls back to 80 as well.
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace lorvane::platform
