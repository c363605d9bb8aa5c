// The arguments of lorvane-web.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lorvane::web {

struct ServerCommandLine {
  enum class Action { Serve, ShowHelp, ShowVersion, Refuse };
  Action Do = Action::Serve;
  // --listen ADDR:PORT; port 0 takes any free port (the tests do).
  std::string Address = "127.0.0.1";
  int Port = 8280;
  // --tile-host HOST, in the order given, after the built-in one.
  std::vector<std::string> TileHosts;
  // --quiet: no access log.
  bool Quiet = false;
  // --per-client N: connections held at once from one client address.
  std::size_t PerClientConnections = 64;
  // --connections N: connections held at once in all (fewer when the
  // open-file limit is lower).
  std::size_t Connections = 10000;
  // --cache-mb N: mebibytes of sky-plot pictures kept for repeats.
  std::size_t CacheMegabytes = 64;
  // Why the command line was refused, when Do is Refuse.
  std::string Error;
};

// Reads the arguments after the program name: [--listen ADDR:PORT]
// [--tile-host HOST]... [--per-client N] [--connections N] [--cache-mb N]
// [--quiet] [--help] [--version], each value also as --name=VALUE. ADDR may
// be an IPv6 address in brackets ("[::1]:8280"). Unknown options, a port
// that is not a whole number up to 65535, a tile host that is not a plain
// host name, a --per-client that is not a whole number from 1 to 10000, a
// --connections that is not one from 1 to 1000000 and a --cache-mb that is
// not one from 0 to 65536 are refused.
ServerCommandLine ReadServerCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string ServerUsageText();

}  // namespace lorvane::web
