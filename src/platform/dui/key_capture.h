#pragma once
// Takes the keyboard while installed: every key event that reaches the program's windows goes to
// the capture first and no further (the windows never see it). Captures installed later see keys
// before earlier ones.
#include <functional>

#include "platform/dui/message_loop.h"

namespace mousecfg {

// The scan code the program names a captured key by: an extended key is 0xE000 + its low byte.
inline UINT CapturedScanCode(const KeyEvent& event) {
  return event.extended ? 0xE000 + (event.scanCode & 0xFF) : event.scanCode;
}

class KeyCapture {
 public:
  KeyCapture() = default;
  ~KeyCapture() { Remove(); }
  KeyCapture(const KeyCapture&) = delete;
  KeyCapture& operator=(const KeyCapture&) = delete;

  // On the calling thread's loop; replaces an earlier installation of this capture.
  bool Install(std::function<void(const KeyEvent&)> onKey);
  void Remove();
  bool IsInstalled() const { return loop_ != nullptr; }

 private:
  MessageLoop* loop_ = nullptr;
  KeyCaptureId id_ = 0;
};

}  // namespace mousecfg
