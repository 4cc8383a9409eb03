// The single-instance guard: one holder per name, a later start reaching it with "show", and the
// folder of the guard files when the runtime folder is not given.
#include "platform/sys/instance_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "scoped_environment.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

using State = InstanceGuard::State;

// Guards are told apart by folder and name. The later Acquire of the same name in the same folder
// gets kOtherInstance. A different name in that folder is its own holder. With no folder
// (nullopt), Acquire answers kUnguarded.
TEST(InstanceGuardTest, ASecondGuardOfTheSameNameFindsTheFirst) {
  TempDir runtime;
  InstanceGuard first(runtime.path(), "mousecfg");
  InstanceGuard second(runtime.path(), "mousecfg");
  InstanceGuard other(runtime.path(), "another");
  ASSERT_EQ(first.Acquire(), State::kHolder);
  EXPECT_EQ(second.Acquire(), State::kOtherInstance);
  EXPECT_EQ(other.Acquire(), State::kHolder);
  EXPECT_EQ(InstanceGuard(std::nullopt, "mousecfg").Acquire(), State::kUnguarded);
}

TEST(InstanceGuardTest, TheHolderIsAskedToShowThroughAStaleSocketPlace) {
  TempDir runtime;
  InstanceGuard first(runtime.path(), "mousecfg");
  ASSERT_EQ(first.Acquire(), State::kHolder);
  // A regular file is written where the socket goes, as a run that died would leave behind, and
  // Listen must still succeed with that path taken.
  ASSERT_TRUE(AtomicWriteFile(first.SocketPath(), "left behind"));

  std::mutex mutex;
  std::condition_variable shown;
  int requests = 0;
  // The show request arrives on another thread, so the counter is guarded by the mutex and the
  // condition variable wakes the wait below.
  ASSERT_TRUE(first.Listen([&] {
    std::lock_guard lock(mutex);
    ++requests;
    shown.notify_all();
  }));
  InstanceGuard second(runtime.path(), "mousecfg");
  ASSERT_EQ(second.Acquire(), State::kOtherInstance);
  ASSERT_TRUE(second.AskToShow());
  {
    std::unique_lock lock(mutex);
    // The predicate form of wait_for copes with spurious wakeups and with a notify that comes
    // before the wait starts; ten seconds bounds the test if the request never arrives.
    EXPECT_TRUE(shown.wait_for(lock, std::chrono::seconds(10), [&] { return requests == 1; }));
  }
  // After Stop the socket path is gone, so a later AskToShow has nothing to reach and returns
  // false.
  first.Stop();
  EXPECT_FALSE(fs::exists(first.SocketPath()));
  EXPECT_FALSE(second.AskToShow());  // nobody listens any more
}

TEST(InstanceGuardTest, WithoutRuntimeFolderAPrivateTemporaryFolderIsUsed) {
  TempDir temp;
  ScopedEnvironment env;
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  env.Set("TMPDIR", temp.path().string());
  // With XDG_RUNTIME_DIR unset, the folder sits under TMPDIR and carries the real user id, so
  // users sharing one temporary folder get separate guards.
  const fs::path expected = temp.path() / ("mousecfg-" + std::to_string(::getuid()));
  ASSERT_EQ(InstanceGuard::DefaultFolder(), expected);
  struct stat info {};
  ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  ::chmod(expected.c_str(), 0755);
  EXPECT_EQ(InstanceGuard::DefaultFolder(), expected);
  ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  fs::remove(expected);
  fs::create_directory(temp.path() / "elsewhere");
  // A symlink in the folder's place is refused: DefaultFolder gives nullopt instead of following
  // the link to the other directory.
  fs::create_directory_symlink(temp.path() / "elsewhere", expected);
  EXPECT_EQ(InstanceGuard::DefaultFolder(), std::nullopt);

  // A given runtime folder is returned unchanged; the test does not need /run/user/4242 to exist.
  env.Set("XDG_RUNTIME_DIR", "/run/user/4242");
  EXPECT_EQ(InstanceGuard::DefaultFolder(), fs::path("/run/user/4242"));
}

}  // namespace
}  // namespace mousecfg
