#pragma once
// The read side of a hidraw node, read by us rather than through hidapi: a read blocks in
// poll() on the node and on an eventfd that a stop request or Cancel writes, so a reader with
// nothing to read never wakes on a timer. Owned by HidapiBackend as one of its read handles; a
// read runs on the thread that asked for it, Cancel may come from any other.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

namespace mousecfg {

class HidrawReader {
 public:
  // The open node, or nullptr with the reason as this thread's last HID error.
  static std::unique_ptr<HidrawReader> Open(const std::string& path);
  ~HidrawReader();
  HidrawReader(const HidrawReader&) = delete;
  HidrawReader& operator=(const HidrawReader&) = delete;

  // Waits for one input report: its length, 0 when stop was asked before one came, -1 (with a
  // text) when the node fails, the device is gone or the reader was cancelled.
  int Read(std::uint8_t* report, std::size_t length, std::stop_token stop);
  // Ends a running read and fails every later one.
  void Cancel();

 private:
  HidrawReader(int node, int wake) : node_(node), wake_(wake) {}
  void Wake();

  const int node_;
  const int wake_;  // eventfd
  std::atomic<bool> cancelled_{false};
};

}  // namespace mousecfg
