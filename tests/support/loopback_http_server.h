#pragma once
// A small HTTP server on 127.0.0.1 (a free port) for the tests of the program's HTTP use: one
// thread answers one connection at a time with the reply the test set for the asked path (404
// for any other), after a delay if asked, cut short if asked, and records every path asked (with its query).
// Header-only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mousecfg {

struct LoopbackReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers{};  // beside Content-Length and Connection
  std::string body{};
  std::chrono::milliseconds delay{0};  // before anything is sent
  // The body bytes sent before the connection closes; Content-Length still names the whole body.
  std::optional<std::size_t> closeAfter{};
  bool announceLength = true;  // a Content-Length header
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe(stopPipe_) != 0)
      throw std::runtime_error("loopback server: no socket");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    (void)!::write(stopPipe_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // The reply to a path, whatever query follows it.
  void Answer(const std::string& path, LoopbackReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  // "http://127.0.0.1:<port>" + path.
  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }
  std::vector<std::string> PathsAsked() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  // False once the test ends the server.
  bool WaitReadable(int fd, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    return ::poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN) == 0 && (fds[0].revents & POLLIN) != 0;
  }
  bool Stopped(int timeoutMs) {
    pollfd stop{stopPipe_[0], POLLIN, 0};
    return ::poll(&stop, 1, timeoutMs) > 0;
  }

  void Serve() {
    while (WaitReadable(listener_, -1)) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      Handle(connection);
      ::close(connection);
    }
  }

  void Handle(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (!WaitReadable(connection, 5000)) return;
      const ssize_t n = ::read(connection, buffer, sizeof buffer);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const auto pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    LoopbackReply reply;
    {
      std::lock_guard lock(mutex_);
      paths_.push_back(path);
      const auto found = replies_.find(path.substr(0, path.find('?')));
      reply = found != replies_.end() ? found->second : LoopbackReply{404, {}, "not here"};
    }
    if (reply.delay.count() > 0 && Stopped(static_cast<int>(reply.delay.count()))) return;
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nConnection: close\r\n";
    if (reply.announceLength) response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) response += name + ": " + value + "\r\n";
    response += "\r\n";
    response += reply.body.substr(0, reply.closeAfter.value_or(reply.body.size()));
    for (std::size_t sent = 0; sent < response.size();) {
      const ssize_t n = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, LoopbackReply> replies_;
  std::vector<std::string> paths_;
  std::thread thread_;
};

}  // namespace mousecfg
