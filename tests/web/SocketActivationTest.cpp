// lorvane-web started by a service manager on the first connection to a
// socket that the manager opened (the protocol of systemd's socket units,
// spoken here by systemd-socket-activate), and the hand-over variables that
// name another process.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "support/ChildProgram.h"
#include "web/HttpProbe.h"

namespace lorvane::webtest {
namespace {

constexpr const char* kSocketActivator = "/usr/bin/systemd-socket-activate";

// A port of the loopback that nothing listens on right now.
int FreeLoopbackPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

// Waits (up to ten seconds) until the child's standard error matches.
bool SaysWithin(const support::ChildProgram& child, const std::regex& pattern) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (std::regex_search(child.ErrorOutputSoFar(), pattern)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(SocketActivation, TheFirstConnectionStartsTheSiteOnTheManagersSocket) {
  if (::access(kSocketActivator, X_OK) != 0) GTEST_SKIP() << kSocketActivator << " is missing";
  const int port = FreeLoopbackPort();
  // Until the first connection only the manager runs; lorvane-web then
  // takes its place with the socket as descriptor 3 and an environment of
  // the hand-over variables alone, as in a service unit.
  support::ChildProgram manager(kSocketActivator, {"--listen", "127.0.0.1:" + std::to_string(port),
                                                   LORVANE_WEB_PROGRAM, "--quiet"});
  ASSERT_TRUE(
      SaysWithin(manager, std::regex("Listening on 127\\.0\\.0\\.1:" + std::to_string(port))))
      << manager.ErrorOutputSoFar();
  EXPECT_EQ(manager.ErrorOutputSoFar().find("lorvane-web"), std::string::npos)
      << "started before anyone asked";

  // The connection that woke the site is answered, and so are later ones.
  const HttpReply first = Get(port, "/");
  EXPECT_EQ(first.Status, 200);
  EXPECT_EQ(first.Header("content-type"), "text/html; charset=utf-8");
  EXPECT_TRUE(SaysWithin(manager, std::regex("serving the socket that the service manager opened")))
      << manager.ErrorOutputSoFar();
  const HttpReply icon = Get(port, "/lorvane/gpsposicon_circle.png");
  EXPECT_EQ(icon.Status, 200);
  EXPECT_EQ(icon.Header("content-type"), "image/png");

  // A service manager stops a service with SIGTERM.
  ::kill(manager.Pid(), SIGTERM);
  const support::ChildResult ended = manager.Wait();
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
}

TEST(SocketActivation, HandOverVariablesOfAnotherProcessAreIgnored) {
  // A shell that was itself socket-activated may pass the variables on; they
  // name that shell, so the site listens where its command line says.
  support::ChildProgram site(LORVANE_WEB_PROGRAM, {"--listen", "127.0.0.1:0", "--quiet"},
                             {"LISTEN_PID=1", "LISTEN_FDS=1"});
  const std::regex serving("serving http://127\\.0\\.0\\.1:([0-9]+)/");
  ASSERT_TRUE(SaysWithin(site, serving)) << site.ErrorOutputSoFar();
  std::smatch found;
  const std::string said = site.ErrorOutputSoFar();
  ASSERT_TRUE(std::regex_search(said, found, serving));
  EXPECT_EQ(Get(std::stoi(found[1]), "/").Status, 200);
  ::kill(site.Pid(), SIGTERM);
  EXPECT_EQ(site.Wait().exitCode, 0);
}

}  // namespace
}  // namespace lorvane::webtest
