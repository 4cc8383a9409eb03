#pragma once
// A D-Bus of the test's own and the desktop's part around a tray icon: PrivateBus runs dbus-daemon
// on a socket in a temporary folder (no service files, so nothing real starts) and ends and reaps
// it afterwards; StandInWatcher owns org.kde.StatusNotifierWatcher on that bus and records who
// registers; BusPeer is a plain connection from the test's thread that calls methods, reads
// properties and records the signals of a tray icon, as a tray host does.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace mousecfg::testing {

inline constexpr std::chrono::seconds kBusPatience{10};

class PrivateBus {
 public:
  PrivateBus() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string config = std::string(MOUSECFG_TEST_FIXTURES) + "/sys/private_bus.conf";
    std::vector<std::string> args = {"dbus-daemon", "--nofork", "--config-file=" + config,
                                     "--address=unix:path=" + (dir_.path() / "bus").string(),
                                     "--print-address=3"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    // What the daemon says (it cannot raise its file limit here, say) is kept out of the test's output.
    const std::string log = (dir_.path() / "daemon.log").string();
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    pollfd readable{fds[0], POLLIN, 0};
    char buffer[512];
    while (pid_ > 0 && address_.find('\n') == std::string::npos &&
           poll(&readable, 1, static_cast<int>(std::chrono::milliseconds(kBusPatience).count())) > 0) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      address_.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (const auto end = address_.find('\n'); end != std::string::npos) address_.resize(end);
  }
  ~PrivateBus() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when the daemon did not start.
  const std::string& Address() const { return address_; }
  // A socket where no bus listens.
  std::string NowhereAddress() const { return "unix:path=" + (dir_.path() / "nobody").string(); }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string address_;
};

inline sd_bus* ConnectTo(const std::string& address) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return nullptr;
  if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
      sd_bus_start(bus) < 0)
    bus = sd_bus_flush_close_unref(bus);
  return bus;
}

// Owns the watcher's name and serves it on a thread of its own until destroyed.
class StandInWatcher {
 public:
  explicit StandInWatcher(const std::string& address) : bus_(ConnectTo(address)) {
    if (!bus_) return;
    sd_bus_add_object_vtable(bus_, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                             kVtable, this);
    sd_bus_request_name(bus_, "org.kde.StatusNotifierWatcher", 0);
    thread_ = std::thread([this] {
      while (!stop_) {
        while (sd_bus_process(bus_, nullptr) > 0) {
        }
        sd_bus_wait(bus_, 20000);
      }
    });
  }
  ~StandInWatcher() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    sd_bus_flush_close_unref(bus_);
  }

  std::vector<std::string> Registrations() {
    std::lock_guard lock(mutex_);
    return registrations_;
  }
  bool WaitForRegistrations(size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kBusPatience, [&] { return registrations_.size() >= count; });
  }

 private:
  static int OnRegister(sd_bus_message* call, void* userdata, sd_bus_error*) {
    const char* service = nullptr;
    if (sd_bus_message_read(call, "s", &service) < 0) return -EINVAL;
    auto* self = static_cast<StandInWatcher*>(userdata);
    {
      std::lock_guard lock(self->mutex_);
      self->registrations_.push_back(service);
    }
    self->changed_.notify_all();
    return sd_bus_reply_method_return(call, nullptr);
  }
  static constexpr sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", OnRegister, 0),
      SD_BUS_VTABLE_END,
  };

  sd_bus* bus_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> registrations_;
};

// One received signal: its interface member and, for LayoutUpdated, the revision.
struct BusSignal {
  std::string member;
  std::uint32_t revision = 0;
};

// A host's view of a tray icon, used from the test's thread.
class BusPeer {
 public:
  explicit BusPeer(const std::string& address) : bus_(ConnectTo(address)) {
    if (!bus_) return;
    for (const char* rule : {"type='signal',interface='org.kde.StatusNotifierItem'",
                             "type='signal',interface='com.canonical.dbusmenu'"})
      sd_bus_add_match(bus_, nullptr, rule, OnSignal, this);
  }
  ~BusPeer() { sd_bus_flush_close_unref(bus_); }

  sd_bus* Bus() const { return bus_; }
  // Processes the connection until done() holds; false after the patience ran out.
  bool WaitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + kBusPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      if (sd_bus_process(bus_, nullptr) > 0) continue;
      sd_bus_wait(bus_, 20000);
    }
    return true;
  }
  bool NameHasOwner(const std::string& name) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int owned = 0;
    if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", &error, &reply, "s", name.c_str()) >= 0)
      sd_bus_message_read(reply, "b", &owned);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return owned != 0;
  }
  std::vector<BusSignal> signals;

 private:
  static int OnSignal(sd_bus_message* signal, void* userdata, sd_bus_error*) {
    BusSignal seen{sd_bus_message_get_member(signal)};
    if (seen.member == "LayoutUpdated") sd_bus_message_read(signal, "u", &seen.revision);
    static_cast<BusPeer*>(userdata)->signals.push_back(seen);
    return 0;
  }

  sd_bus* bus_;
};

}  // namespace mousecfg::testing
