// Opening targets on POSIX desktops through xdg-open.
#include "platform/Shell.h"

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

void OpenWithDesktop(const std::string& target, const std::string& opener) noexcept {
  try {
    std::vector<std::string> command = DesktopOpenCommand(target, opener);
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
    // The opener may live as long as the program it starts; a thread of its
    // own collects it, so that it never lingers as a zombie and the window
    // never waits for it.
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (...) {
    // Not being able to open something is not worth a complaint of ours.
  }
}

void OpenWithDesktop(const std::string& target) noexcept {
  OpenWithDesktop(target, kDesktopOpener);
}

}  // namespace lorvane::platform
