#pragma once
// One running instance per user and name. The first start holds an exclusive lock on
// <folder>/<name>.lock for its whole life and listens on the local socket <folder>/<name>.sock;
// a later start finds the lock taken, sends "show" on the socket and ends. The folder is
// $XDG_RUNTIME_DIR, else mousecfg-<uid> in the temporary folder ($TMPDIR or the system's), made
// with mode 0700 and used only when it is ours and no symlink; without a usable folder the
// program runs unguarded.
//
// Only connections from the same user are heard. Acquire, AskToShow, Listen and Stop are called
// by the program entry on the UI thread; the show callback runs on the guard's listener thread.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/fs/fs.h"

namespace mousecfg {

class InstanceGuard {
 public:
  enum class State { kHolder, kOtherInstance, kUnguarded };

  // folder nullopt: the guard guards nothing (Acquire gives kUnguarded).
  InstanceGuard(std::optional<fs::path> folder, std::string name);
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // The folder of the guard files by the rules above; nullopt (logged) when there is none.
  static std::optional<fs::path> DefaultFolder();

  // Takes the lock. kOtherInstance when another process holds it; kUnguarded (logged) when the
  // lock file cannot be opened or locked.
  State Acquire();
  // Asks the holder to show its window; false when it could not be reached (it may still be
  // starting).
  bool AskToShow() const;
  // The holder listens: a socket file left by an ended holder is replaced, and every "show"
  // received runs onShow on the listener thread. False (logged) when it cannot listen.
  bool Listen(std::function<void()> onShow);
  // Ends the listener and joins it; the socket file goes. The lock stays until destruction.
  void Stop();

  fs::path LockPath() const;
  fs::path SocketPath() const;

 private:
  void ListenLoop(std::function<void()> onShow);
  void Serve(int connection, const std::function<void()>& onShow) const;

  std::optional<fs::path> folder_;
  std::string name_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  std::thread listener_;
};

}  // namespace mousecfg
