#include "web/ServerCommandLine.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "web/MapLayerQuery.h"
#include "web/NumberText.h"

namespace lorvane::web {
namespace {

constexpr std::int32_t kMostPerClient = 10000;
constexpr std::int32_t kMostConnections = 1000000;
constexpr std::int32_t kMostCacheMegabytes = 65536;

ServerCommandLine Refused(std::string why) {
  ServerCommandLine refused;
  refused.Do = ServerCommandLine::Action::Refuse;
  refused.Error = std::move(why);
  return refused;
}

// "127.0.0.1:8280", "localhost:0", "[::1]:8280" -> address and port.
bool ReadListenAddress(std::string_view text, ServerCommandLine& command) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view address = text.substr(0, colon);
  if (address.front() == '[') {
    if (address.size() < 3 || address.back() != ']') return false;
    address = address.substr(1, address.size() - 2);
  } else if (address.find(':') != std::string_view::npos) {
    return false;
  }
  const auto port = ReadWholeNumber(text.substr(colon + 1));
  if (!port || *port < 0 || *port > 65535) return false;
  command.Address = std::string(address);
  command.Port = *port;
  return true;
}

// A whole number from `lowest` to `highest`, or nothing.
std::optional<std::size_t> ReadCount(std::string_view text, std::int32_t lowest,
                                     std::int32_t highest) {
  const auto number = ReadWholeNumber(text);
  if (!number || *number < lowest || *number > highest) return std::nullopt;
  return static_cast<std::size_t>(*number);
}

}  // namespace

ServerCommandLine ReadServerCommandLine(const std::vector<std::string>& arguments) {
  ServerCommandLine command;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> attached;
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string_view::npos) {
      attached = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const auto value = [&]() -> std::optional<std::string_view> {
      if (attached) return attached;
      if (i + 1 < arguments.size()) return std::string_view(arguments[++i]);
      return std::nullopt;
    };
    const bool takesNoValue = argument == "--help" || argument == "-h" || argument == "--version" ||
                              argument == "--quiet" || argument == "-q";
    if (takesNoValue && attached) return Refused(std::string(argument) + " takes no value");
    if (argument == "--help" || argument == "-h") {
      command.Do = ServerCommandLine::Action::ShowHelp;
    } else if (argument == "--version") {
      if (command.Do == ServerCommandLine::Action::Serve)
        command.Do = ServerCommandLine::Action::ShowVersion;
    } else if (argument == "--quiet" || argument == "-q") {
      command.Quiet = true;
    } else if (argument == "--listen") {
      const auto text = value();
      if (!text) return Refused("--listen needs ADDR:PORT");
      if (!ReadListenAddress(*text, command)) {
        return Refused("--listen needs ADDR:PORT with a port from 0 to 65535, not '" +
                       std::string(*text) + "'");
      }
    } else if (argument == "--tile-host") {
      const auto text = value();
      if (!text) return Refused("--tile-host needs a host name");
      if (!IsPlainHostName(*text))
        return Refused("--tile-host needs a plain host name, not '" + std::string(*text) + "'");
      command.TileHosts.emplace_back(*text);
    } else if (argument == "--per-client") {
      const auto text = value();
      const auto count = text ? ReadCount(*text, 1, kMostPerClient) : std::nullopt;
      if (!count) return Refused("--per-client needs a whole number from 1 to 10000");
      command.PerClientConnections = *count;
    } else if (argument == "--connections") {
      const auto text = value();
      const auto count = text ? ReadCount(*text, 1, kMostConnections) : std::nullopt;
      if (!count) return Refused("--connections needs a whole number from 1 to 1000000");
      command.Connections = *count;
    } else if (argument == "--cache-mb") {
      const auto text = value();
      const auto count = text ? ReadCount(*text, 0, kMostCacheMegabytes) : std::nullopt;
      if (!count) return Refused("--cache-mb needs a whole number from 0 to 65536");
      command.CacheMegabytes = *count;
    } else {
      return Refused("unknown argument '" + arguments[i] + "'");
    }
  }
  return command;
}

std::string ServerUsageText() {
  return "Usage: lorvane-web [--listen ADDR:PORT] [--tile-host HOST]... [--per-client N]\n"
         "                   [--connections N] [--cache-mb N] [--quiet] [--help] [--version]\n"
         "\n"
         "Serves the web site that Lorvane's documents link to: the position icons,\n"
         "the satellite-view page and its sky plot, the OpenStreetMap layer, and the\n"
         "home page.\n"
         "\n"
         "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8280; port 0 takes a\n"
         "                      free one); [::1]:8280 for IPv6\n"
         "  --tile-host HOST    a further tile server that the map layer may send viewers\n"
         "                      to, besides the built-in one; may be given again\n"
         "  --per-client N      connections held at once from one client address\n"
         "                      (default 64); further ones are closed at once\n"
         "  --connections N     connections held at once in all (default 10000, fewer\n"
         "                      when the open-file limit is lower); when all are held, a\n"
         "                      new one takes the place of the one idle longest, else\n"
         "                      of the slowest request head; only when all are being\n"
         "                      answered is it closed at once\n"
         "  --cache-mb N        mebibytes of sky-plot pictures kept for repeats\n"
         "                      (default 64; 0 keeps none); the server's resident\n"
         "                      memory stays within this and about 24 MiB more\n"
         "  -q, --quiet         no access log on standard output\n"
         "  -h, --help          this text\n"
         "  --version           the program's version\n"
         "\n"
         "SIGINT and SIGTERM end it: the answers on their way are finished (for 5\n"
         "seconds at most), the idle and half-read connections closed. Exit status: 0\n"
         "when ended so, 1 when it cannot listen (the port is in use, say), 2 for a\n"
         "wrong command line.\n";
}

}  // namespace lorvane::web
