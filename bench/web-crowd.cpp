// web-crowd: holds a crowd of clients on a web server of the loopback while
// a fresh client asks for a few addresses once a second, and prints how
// long the fresh client waited. bench/web-run.sh runs it against lorvane-web
// and nginx.
//
// usage: web-crowd [--addresses N] PORT SECONDS SLOW SILENT KEPT KEPT_TARGET TARGET...
//   N        the crowd comes from N loopback addresses (127.1.0.1 on), not
//            from 127.0.0.1 as the fresh client
//   SLOW     clients that send a byte of a request every two seconds
//   SILENT   clients that send nothing
//   KEPT     clients that send a GET of KEPT_TARGET every four seconds on a
//            kept connection
//   TARGET   what the fresh client asks for; "{n}" becomes the second's
//            number
// Prints: "fresh: N requests, F failed, median ... ms, p99 ... ms, slowest
// ... ms; crowd: C connections made, R closed by the server, A answers".
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileLimit.h"
#include "web/ClientCrowd.h"

namespace {

int Number(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lorvane::webtest;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int addresses = 0;
  if (arguments.size() >= 2 && arguments[0] == "--addresses") {
    addresses = Number(arguments[1]);
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  if (arguments.size() < 7 || addresses < 0) {
    std::cerr << "usage: web-crowd [--addresses N] PORT SECONDS SLOW SILENT KEPT KEPT_TARGET "
                 "TARGET...\n";
    return 2;
  }
  const int port = Number(arguments[0]);
  const int seconds = Number(arguments[1]);
  ClientCrowd::Size size{Number(arguments[2]), Number(arguments[3]), Number(arguments[4]),
                         arguments[5], addresses};
  if (port <= 0 || seconds <= 0 || size.slow < 0 || size.silent < 0 || size.kept < 0) {
    std::cerr << "web-crowd: PORT, SECONDS and the counts are whole numbers\n";
    return 2;
  }
  lorvane::platform::RaiseOpenFileLimit();
  const std::vector<std::string> targets(arguments.begin() + 6, arguments.end());
  const ClientCrowd crowd(port, size);
  const FreshAnswers answers = AskOnceASecond(port, targets, seconds);
  std::cout << "fresh: " << answers.Summary() << "; crowd: " << crowd.Connected()
            << " connections made, " << crowd.Reopened() << " closed by the server, "
            << crowd.Answered() << " answers\n";
  return 0;
}
