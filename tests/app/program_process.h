#pragma once
// The real program in a process of its own, for tests: started with a given environment (the
// test's own, with some variables set or removed), its standard output and error collected, and
// signals and waits bounded in real time.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace mousecfg {

class ProgramProcess {
 public:
  using Environment = std::map<std::string, std::optional<std::string>>;  // nullopt: removed

  ProgramProcess(const std::string& program, const Environment& changes, std::vector<std::string> args = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      if (changes.count(entry.substr(0, entry.find('='))) == 0) env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
      if (value) env.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    ::close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
  }
  ~ProgramProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) ::close(outFd_);
    if (errFd_ >= 0) ::close(errFd_);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Reads until the standard output holds line (a whole line); false after timeout or at its end.
  bool WaitForLine(const std::string& line, std::chrono::seconds timeout = std::chrono::seconds(60)) {
    const auto limit = std::chrono::steady_clock::now() + timeout;
    while (!HasLine(out_, line)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }
  // The first line of the standard output, once it is whole; nullopt after timeout or at its end.
  std::optional<std::string> WaitForFirstLine(std::chrono::seconds timeout = std::chrono::seconds(60)) {
    const auto limit = std::chrono::steady_clock::now() + timeout;
    while (out_.find('\n') == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return std::nullopt;
    }
    return out_.substr(0, out_.find('\n'));
  }
  void Signal(int signal) { ::kill(pid_, signal); }
  // The exit status (-1 for an end by a signal); nullopt when it did not end in time.
  std::optional<int> Wait(std::chrono::seconds timeout = std::chrono::seconds(60)) {
    const auto limit = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
      int status = 0;
      rusage usage{};
      if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        peakRssKb_ = usage.ru_maxrss;
        break;
      }
      if (std::chrono::steady_clock::now() > limit) return std::nullopt;
      ReadSome(10);
    }
    while (ReadSome(0)) {
    }
    return status_;
  }
  // The most memory the ended program had resident at once, in KiB; nullopt before Wait saw its end.
  std::optional<long> PeakRssKb() const { return peakRssKb_; }
  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

 private:
  static bool HasLine(const std::string& text, const std::string& line) {
    return text.rfind(line + "\n", 0) == 0 || text.find("\n" + line + "\n") != std::string::npos;
  }
  // Takes what either stream has within timeoutMs; false when nothing came.
  bool ReadSome(int timeoutMs) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0) return false;
    bool got = false;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if ((fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? out_ : err_).append(buffer, static_cast<size_t>(n));
        got = true;
      }
    }
    return got;
  }

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string out_;
  std::string err_;
  std::optional<int> status_;
  std::optional<long> peakRssKb_;
};

}  // namespace mousecfg
