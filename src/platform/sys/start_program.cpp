/*
 * Spawns programs with posix_spawnp, using attributes that clear the signal mask and reset SIGINT,
 * SIGTERM and SIGPIPE, then detaches a thread that waits for the child. FindProgramOnPath searches
 * $PATH itself and returns the file it finds.
 */
#include "platform/sys/start_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/debug/debug_output.h"
#include "platform/env/environment.h"
#include "platform/text/text.h"

extern char** environ;

namespace mousecfg {
namespace {

// Collects the child's exit status in the background.
void ReapWhenEnded(pid_t child) {
  std::thread([child] {
    // EINTR retries; any other failure ends the thread.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

bool StartProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) {
    DebugOutput("start program: no program named");
    return false;
  }
  std::vector<char*> words;
  // posix_spawnp takes char* const[], but the strings are not changed; argv keeps them alive
  // through the call.
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without these flags posix_spawnp ignores the mask and default sets above.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  // posix_spawnp returns its error number instead of setting errno, so strerror gets result
  // directly.
  const int result = posix_spawnp(&child, words[0], nullptr, &attributes, words.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    DebugOutput("start program: " + argv[0] + " not started: " + std::strerror(result));
    return false;
  }
  ReapWhenEnded(child);
  return true;
}

std::optional<fs::path> FindProgramOnPath(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> path = EnvironmentValue("PATH");
  if (!path) return std::nullopt;
  for (const std::string& folder : SplitString(*path, ":")) {
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / name;
    std::error_code ec;
    // It needs a regular file with execute permission for this process; a folder or a
    // non-executable file of that name is passed over.
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace mousecfg
