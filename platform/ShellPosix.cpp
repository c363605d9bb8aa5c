// Opening targets on POSIX desktops through xdg-open.
#include "platform/Shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace lorvane::platform {
namespace {

std::string CurrentFolder() {
  std::string folder(256, '\0');
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return {};
    folder.resize(folder.size() * 2);
  }
  folder.resize(folder.find('\0'));
  return folder;
}

}  // namespace

std::vector<std::string> DesktopOpenCommand(const std::string& target, const std::string& opener) {
  if (target.empty() || target.front() != '-') return {opener, target};
  // Without a current folder "./" still keeps the target from reading as an
  // option.
  std::string absolute = CurrentFolder();
  if (absolute.empty()) absolute.push_back('.');
  if (absolute.back() != '/') absolute.push_back('/');
  absolute.append(target);
  return {opener, absolute};
}

OpenResult OpenWithDesktop(const std::string& target, const std::string& opener,
                           std::chrono::milliseconds wait) noexcept {
  try {
    std::vector<std::string> command = DesktopOpenCommand(target, opener);
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {0, 1, 2}) {
      posix_spawn_file_actions_addopen(&actions, stream, "/dev/null",
                                       stream == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return OpenResult::NotStarted;

    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      int status = 0;
      const pid_t ended = ::waitpid(child, &status, WNOHANG);
      if (ended == child) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return OpenResult::Opened;
        // 127 is what a child that could not run the opener ends with.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return OpenResult::NotStarted;
        return OpenResult::Refused;
      }
      if (ended < 0 && errno != EINTR) return OpenResult::Opened;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running: it runs the viewer itself. A thread of its own collects
    // it, so that it never lingers as a zombie and nobody waits for it.
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return OpenResult::Opened;
  } catch (...) {
    return OpenResult::NotStarted;
  }
}

OpenResult OpenWithDesktop(const std::string& target, std::chrono::milliseconds wait) noexcept {
  return OpenWithDesktop(target, kDesktopOpener, wait);
}

}  // namespace lorvane::platform
