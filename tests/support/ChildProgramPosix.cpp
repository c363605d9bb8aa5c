#include "support/ChildProgram.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace lorvane::support {

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, ChildSetup setup) {
  std::vector<std::string> argumentTexts{program};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& text : argumentTexts) argv.push_back(text.data());
  argv.push_back(nullptr);
  // The entries given replace the test's own of the same name.
  const auto givenName = [&environment](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    for (const std::string& given : environment) {
      if (given.substr(0, given.find('=')) == name) return true;
    }
    return false;
  };
  std::vector<std::string> environmentTexts;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!givenName(*entry)) environmentTexts.emplace_back(*entry);
  }
  environmentTexts.insert(environmentTexts.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& text : environmentTexts) envp.push_back(text.data());
  envp.push_back(nullptr);
  const std::string outPath = outputs_.Path() + "out";
  const std::string errPath = outputs_.Path() + "err";

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("cannot fork");
  if (pid_ > 0) return;

  // In the child: only calls that are safe after fork, then exec.
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  if (!setup.workingFolder.empty() && ::chdir(setup.workingFolder.c_str()) != 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (setup.fileSizeLimit) {
    const rlimit limit{static_cast<rlim_t>(*setup.fileSizeLimit),
                       static_cast<rlim_t>(*setup.fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  if (setup.userId) {
    const auto id = static_cast<uid_t>(*setup.userId);
    if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) ::_exit(126);
  }
  ::execve(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

ChildProgram::~ChildProgram() {
  if (pid_ > 0) Wait();
}

std::string ChildProgram::ErrorOutputSoFar() const {
  // Right after the fork the child may not have created the file yet.
  std::ifstream err(outputs_.Path() + "err", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
}

ChildResult ChildProgram::Wait() {
  ChildResult result;
  int status = 0;
  rusage usage{};
  while (::wait4(pid_, &status, 0, &usage) < 0) {
  }
  pid_ = -1;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peakMemoryKiB = usage.ru_maxrss;
  result.out = ReadFileBytes(outputs_.Path() + "out");
  result.err = ReadFileBytes(outputs_.Path() + "err");
  return result;
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, ChildSetup setup) {
  ChildProgram child(program, arguments, environment, std::move(setup));
  return child.Wait();
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder,
                         const std::vector<std::string>& environment) {
  ChildSetup setup;
  setup.workingFolder = workingFolder;
  return RunChild(program, arguments, environment, std::move(setup));
}

std::optional<std::uint64_t> OpenFilePosition(pid_t pid, const std::string& path) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd/";
  DIR* descriptors = ::opendir(folder.c_str());
  if (descriptors == nullptr) return std::nullopt;
  std::optional<std::uint64_t> position;
  while (const dirent* entry = ::readdir(descriptors)) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink((folder + entry->d_name).c_str(), target, sizeof target);
    if (length <= 0 || std::string(target, static_cast<std::size_t>(length)) != path) continue;
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + entry->d_name);
    std::string key;
    std::uint64_t value = 0;
    while (info >> key >> value) {
      if (key == "pos:") {
        position = value;
        break;
      }
    }
    break;
  }
  ::closedir(descriptors);
  return position;
}

bool HandlesSignal(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // "SigCgt:" and the mask of caught signals in hexadecimal, signal n at
    // bit n - 1.
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1)) & 1u;
  }
  return false;
}

bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

bool SignalWhileHeld(pid_t pid, int signal, const std::function<bool()>& condition) {
  ::kill(pid, SIGSTOP);
  // Without reaping a child that ended meanwhile: Wait still needs it.
  siginfo_t info{};
  const bool held =
      ::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) == 0 &&
      info.si_code == CLD_STOPPED;
  const bool answer = held && condition();
  // Pending while the child is held, the signal arrives as it goes on.
  ::kill(pid, signal);
  ::kill(pid, SIGCONT);
  return answer;
}

}  // namespace lorvane::support
