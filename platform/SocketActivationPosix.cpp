// Socket activation on POSIX systems, as systemd hands sockets over.
#include "platform/SocketActivation.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace lorvane::platform {
namespace {

// The first descriptor that the service manager passes.
constexpr int kFirstPassedDescriptor = 3;

// The variable as a decimal number that fills its whole value; nullopt when it is unset or empty,
// or holds anything else, such as " 2" or "2x".
std::optional<long> NumberOfVariable(const char* name) noexcept {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  const std::string_view text(value);
  long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

std::optional<int> ActivatedSocket() noexcept {
  const std::optional<long> pid = NumberOfVariable("LISTEN_PID");
  const std::optional<long> count = NumberOfVariable("LISTEN_FDS");
  ::unsetenv("LISTEN_PID");
  ::unsetenv("LISTEN_FDS");
  ::unsetenv("LISTEN_FDNAMES");
  // The variables count only when they name this process, so a descendant that inherited them from
  // an activated parent takes nothing. With LISTEN_FDS=2, only descriptor 3 is used.
  if (!pid || !count || *pid != static_cast<long>(::getpid()) || *count < 1) return std::nullopt;
  const int socket = kFirstPassedDescriptor;
  int listening = 0;
  socklen_t length = sizeof listening;
  // Fails when descriptor 3 is no socket, and leaves `listening` at 0 for a socket that does not
  // listen.
  if (::getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || !listening) {
    return std::nullopt;
  }
  ::fcntl(socket, F_SETFD, FD_CLOEXEC);
  return socket;
}

}  // namespace lorvane::platform
