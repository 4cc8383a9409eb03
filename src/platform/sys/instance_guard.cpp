/*
 * Keeps one instance with an flock on the lock file and a Unix stream socket beside it. Acquire
 * opens and locks the file without blocking, and lockFd_ keeps the lock until destruction. Listen
 * works only for the holder: it binds the socket and starts a thread running ListenLoop, which
 * polls the socket together with the read end of a pipe. Stop writes one byte into the pipe to end
 * that loop, joins the thread and unlinks the socket. AskToShow is the other instance's side:
 * connect, send one line, close.
 */
#include "platform/sys/instance_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/debug/debug_output.h"
#include "platform/env/environment.h"

namespace mousecfg {
namespace {

constexpr const char kShowRequest[] = "show\n";
constexpr int kRequestTimeoutMs = 1000;
// Serve stops reading once this many bytes have arrived, so a longer request never matches an
// accepted one.
constexpr std::size_t kMaxRequest = 16;

std::string ErrnoText() { return std::strerror(errno); }

// A socket address for path; nullopt when the path is too long for one.
std::optional<sockaddr_un> SocketAddress(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  // sun_path must also hold the terminating NUL, hence >=; a path exactly its size is refused.
  if (text.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The temporary folder of ours: made with mode 0700 when missing; refused when it is a symlink,
// no folder or someone else's.
std::optional<fs::path> PrivateTemporaryFolder() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return std::nullopt;
  const fs::path folder = temp / ("mousecfg-" + std::to_string(::getuid()));
  // EEXIST is accepted because the checks below apply whoever made the folder.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    DebugOutput("instance guard: cannot make " + folder.string() + ": " + ErrnoText());
    return std::nullopt;
  }
  // O_NOFOLLOW makes open fail on a symlink, and fstat and fchmod on this one descriptor check and
  // change the same folder.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    DebugOutput("instance guard: " + folder.string() + " is no folder of ours: " + ErrnoText());
    return std::nullopt;
  }
  struct stat info {};
  // A folder of ours with other mode bits, say 0755, is narrowed to 0700 rather than refused;
  // another owner or a failed fchmod refuses it.
  const bool ours = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
                    ((info.st_mode & 0777) == 0700 || ::fchmod(fd, 0700) == 0);
  ::close(fd);
  if (!ours) {
    DebugOutput("instance guard: " + folder.string() + " is not ours alone");
    return std::nullopt;
  }
  return folder;
}

}  // namespace

InstanceGuard::InstanceGuard(std::optional<fs::path> folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

InstanceGuard::~InstanceGuard() {
  Stop();
  CloseFd(lockFd_);
}

std::optional<fs::path> InstanceGuard::DefaultFolder() {
  // XDG_RUNTIME_DIR is used as it is, without the checks made on the temporary folder.
  if (const auto runtime = EnvironmentValue("XDG_RUNTIME_DIR")) return fs::path(*runtime);
  if (auto folder = PrivateTemporaryFolder()) return folder;
  DebugOutput("instance guard: no folder for the guard files; running unguarded");
  return std::nullopt;
}

fs::path InstanceGuard::LockPath() const { return folder_.value_or(fs::path()) / (name_ + ".lock"); }
fs::path InstanceGuard::SocketPath() const { return folder_.value_or(fs::path()) / (name_ + ".sock"); }

InstanceGuard::State InstanceGuard::Acquire() {
  if (!folder_) return State::kUnguarded;
  if (lockFd_ >= 0) return State::kHolder;
  // The lock file is never deleted; only the flock marks the holder, and the lock goes with the
  // holder's descriptor when that process ends.
  const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    DebugOutput("instance guard: cannot open " + LockPath().string() + ": " + ErrnoText());
    return State::kUnguarded;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    // EWOULDBLOCK from LOCK_NB means another process holds the lock; any other error lets the
    // program run unguarded instead of stopping it.
    if (error == EWOULDBLOCK) return State::kOtherInstance;
    DebugOutput("instance guard: cannot lock " + LockPath().string() + ": " + std::strerror(error));
    return State::kUnguarded;
  }
  lockFd_ = fd;
  return State::kHolder;
}

bool InstanceGuard::AskToShow() const {
  const auto address = SocketAddress(SocketPath());
  if (!folder_ || !address) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The timeout is in whole seconds: 1000 ms gives {1, 0}, bounding the send below.
  const timeval timeout{kRequestTimeoutMs / 1000, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  // The request's bytes without the terminating NUL must all be sent; MSG_NOSIGNAL turns a closed
  // peer into an error instead of SIGPIPE.
  const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
                    ::send(fd, kShowRequest, sizeof kShowRequest - 1, MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(sizeof kShowRequest - 1);
  ::close(fd);
  return sent;
}

bool InstanceGuard::Listen(std::function<void()> onShow) {
  // Only the lock holder may listen, and only while no listener thread is running.
  if (lockFd_ < 0 || listener_.joinable()) return false;
  const auto address = SocketAddress(SocketPath());
  if (!address) {
    DebugOutput("instance guard: socket path too long: " + SocketPath().string());
    return false;
  }
  ::unlink(SocketPath().c_str());  // left by a holder that ended without removing it
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0 ||
      ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(listenFd_, 4) != 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
    DebugOutput("instance guard: cannot listen on " + SocketPath().string() + ": " + ErrnoText());
    CloseFd(listenFd_);
    return false;
  }
  // The thread reads listenFd_ and wakeFds_ through this, so both must stay open until Stop has
  // joined it.
  listener_ = std::thread([this, onShow = std::move(onShow)] { ListenLoop(onShow); });
  return true;
}

void InstanceGuard::Stop() {
  if (listener_.joinable()) {
    const char wake = 1;
    (void)!::write(wakeFds_[1], &wake, 1);
    listener_.join();
    ::unlink(SocketPath().c_str());
  }
  CloseFd(listenFd_);
  CloseFd(wakeFds_[0]);
  CloseFd(wakeFds_[1]);
}

void InstanceGuard::ListenLoop(std::function<void()> onShow) {
  while (true) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      DebugOutput("instance guard: listener stops: " + ErrnoText());
      return;
    }
    // The wake pipe is checked first, so a stop request wins over a pending connection.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Serve(connection, onShow);
    ::close(connection);
  }
}

// One request: from the same user only, "show" within a second.
void InstanceGuard::Serve(int connection, const std::function<void()>& onShow) const {
  ucred peer{};
  socklen_t length = sizeof peer;
  // SO_PEERCRED gives the uid of the connecting process; a request is served only when it equals
  // ours.
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
    DebugOutput("instance guard: request from another user ignored");
    return;
  }
  std::string request;
  char buffer[kMaxRequest];
  // Reads until a newline or kMaxRequest bytes; each wait for data is bounded by
  // kRequestTimeoutMs, and the peer closing also ends it.
  while (request.size() < kMaxRequest && request.find('\n') == std::string::npos) {
    pollfd fd{connection, POLLIN, 0};
    if (::poll(&fd, 1, kRequestTimeoutMs) <= 0) break;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // A bare "show" from a peer that closed without a newline counts as well.
  if (request == kShowRequest || request == "show")
    onShow();
  else
    DebugOutput("instance guard: unknown request ignored");
}

}  // namespace mousecfg
