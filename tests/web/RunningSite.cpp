#include "web/RunningSite.h"

#include <signal.h>

#include <chrono>
#include <regex>
#include <stdexcept>
#include <thread>

namespace lorvane::webtest {

RunningSite::RunningSite(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"--listen", "127.0.0.1:0"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  child_ = std::make_unique<support::ChildProgram>(LORVANE_WEB_PROGRAM, all);
  const std::regex serving("serving http://127\\.0\\.0\\.1:([0-9]+)/");
  for (int tries = 0; tries < 1000; ++tries) {
    std::smatch found;
    const std::string said = child_->ErrorOutputSoFar();
    if (std::regex_search(said, found, serving)) {
      port_ = std::stoi(found[1]);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Stop();
  throw std::runtime_error("lorvane-web did not say where it listens");
}

RunningSite::~RunningSite() {
  if (child_) Stop();
}

std::string RunningSite::Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

support::ChildResult RunningSite::Stop() {
  ::kill(child_->Pid(), SIGTERM);
  support::ChildResult result = child_->Wait();
  child_.reset();
  return result;
}

}  // namespace lorvane::webtest
