// Starting another program: found on PATH, its words passed as they are (no shell), its signals
// unblocked, and its exit collected.
#include "platform/sys/start_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "scoped_environment.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

// Each test gets two temporary folders, one for programs and one for their output, and any
// environment it changes is put back when the fixture ends.
class StartProgramTest : public ::testing::Test {
 protected:
  // An executable script in the folder.
  fs::path WriteProgram(const std::string& name, const std::string& body, bool executable = true) const {
    // The script goes into the bin folder with a /bin/sh first line; a non-executable one gets
    // mode 0644, so tests can check that such files are skipped.
    const fs::path file = bin.path() / name;
    std::ofstream(file) << "#!/bin/sh\n" << body;
    ::chmod(file.c_str(), executable ? 0755 : 0644);
    return file;
  }
  // Waits (in real time) for cond; false after ten seconds.
  static bool WaitFor(const std::function<bool()>& cond) {
    // The deadline comes from the steady clock, so changes to the wall clock neither shorten nor
    // stretch the wait.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      // Checks every 5 ms, so the ten seconds allow about two thousand checks.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Whether a process (running or a zombie) has this process as its parent.
  static bool HasChildProcess() {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      // An entry without a readable stat file reads as empty and is skipped by the check below.
      const std::string stat = ReadWholeFile(entry.path() / "stat").value_or("");
      // The command name sits in parentheses and may itself hold spaces or ')', so parsing starts
      // after the last ')'; for "123 (sh) Z 456 ..." it reads state Z and parent 456.
      const size_t close = stat.rfind(')');
      if (close == std::string::npos) continue;
      int parent = 0;
      char state = 0;
      if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == ::getpid())
        return true;
    }
    return false;
  }

  TempDir bin;
  TempDir out;
  ScopedEnvironment env;
};

TEST_F(StartProgramTest, AProgramIsFoundInTheFirstFolderOfThePathThatHoldsItAsAnExecutable) {
  const TempDir other;
  std::ofstream(other.path() / "plain") << "not executable";
  WriteProgram("plain", "", /*executable=*/false);
  const fs::path tool = WriteProgram("tool", "");
  struct Case {
    const char* path;
    const char* name;
    std::optional<fs::path> found;
  };
  // The doubled colon puts an empty entry between the two folders, and that entry must not stop
  // the search before it reaches bin.
  const std::string both = other.path().string() + "::" + bin.path().string();
  // Only an executable file is found: plain has no execute bit in either folder, an empty PATH
  // finds nothing, and a name with a slash is not looked up on PATH.
  for (const Case& c : {Case{both.c_str(), "tool", tool}, Case{both.c_str(), "plain", std::nullopt},
                        Case{both.c_str(), "missing", std::nullopt}, Case{"", "tool", std::nullopt},
                        Case{both.c_str(), "../bin/tool", std::nullopt}}) {
    SCOPED_TRACE(std::string(c.path) + " " + c.name);
    // Each Set keeps the value that was there before it, and the fixture's ScopedEnvironment puts
    // those back in reverse order, so PATH ends as it was before the test.
    env.Set("PATH", c.path);
    EXPECT_EQ(FindProgramOnPath(c.name), c.found);
  }
}

TEST_F(StartProgramTest, TheWordsReachTheProgramAsTheyAreWithItsSignalsUnblockedAndItsExitCollected) {
  // The program blocks its termination signals; the child must not inherit that.
  sigset_t termination, before;
  sigemptyset(&termination);
  sigaddset(&termination, SIGTERM);
  // SIGTERM is blocked in this thread before the start, so the child's SigBlk line shows whether
  // the mask was passed on.
  pthread_sigmask(SIG_BLOCK, &termination, &before);
  const fs::path result = out.path() / "result";
  // The script writes to a .tmp file and renames it when done, so the wait on result never sees a
  // half-written file.
  WriteProgram("echoargs", "for a in \"$@\"; do echo \"[$a]\"; done > '" + result.string() +
                               ".tmp'\nwhile read -r line; do case $line in SigBlk*) echo \"$line\";; esac; "
                               "done < /proc/$$/status >> '" +
                               result.string() + ".tmp'\nmv '" + result.string() + ".tmp' '" +
                               result.string() + "'\n");
  env.Set("PATH", bin.path().string() + ":/usr/bin:/bin");

  // If a shell read these words, the $() would run touch and the * would expand, so the bracketed
  // lines show that each word arrived unchanged.
  EXPECT_TRUE(StartProgram({"echoargs", "mouse", "$(touch x); a b", "*"}));
  // The old mask is put back right after the start, so later tests do not run with SIGTERM
  // blocked.
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(result); }));
  EXPECT_EQ(ReadWholeFile(result), "[mouse]\n[$(touch x); a b]\n[*]\nSigBlk:\t0000000000000000\n");
  // A zombie left behind would still list this process as its parent, so finding none shows that
  // the exit was collected.
  EXPECT_TRUE(WaitFor([] { return !HasChildProcess(); })) << "the ended program was not collected";
}

TEST_F(StartProgramTest, NothingIsStartedWithoutAProgram) {
  env.Set("PATH", bin.path().string());
  // An empty word list and a program that is not on PATH both fail, and neither leaves a child
  // process.
  EXPECT_FALSE(StartProgram({}));
  EXPECT_FALSE(StartProgram({"missing", "mouse"}));
  EXPECT_FALSE(HasChildProcess());
}

}  // namespace
}  // namespace mousecfg
