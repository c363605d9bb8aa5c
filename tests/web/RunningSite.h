// lorvane-web started for one test on a free port of the loopback, and
// stopped with SIGTERM when the test is done with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/ChildProgram.h"

namespace lorvane::webtest {

class RunningSite {
 public:
  // Starts the server with --listen 127.0.0.1:0 and `arguments`, and waits
  // (up to ten seconds) until it says where it listens. Throws when it does
  // not.
  explicit RunningSite(const std::vector<std::string>& arguments = {});
  // Stops a server that the test did not stop itself.
  ~RunningSite();
  RunningSite(const RunningSite&) = delete;
  RunningSite& operator=(const RunningSite&) = delete;

  int Port() const noexcept { return port_; }

  // "http://127.0.0.1:PORT"
  std::string Origin() const;

  // Sends SIGTERM and waits for the server to end.
  support::ChildResult Stop();

 private:
  std::unique_ptr<support::ChildProgram> child_;
  int port_ = 0;
};

}  // namespace lorvane::webtest
