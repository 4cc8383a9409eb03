#include "platform/dui/key_capture.h"

namespace mousecfg {

bool KeyCapture::Install(std::function<void(const KeyEvent&)> onKey) {
  Remove();
  loop_ = MessageLoop::Current();
  if (!loop_) return false;
  id_ = loop_->InstallKeyCapture([onKey = std::move(onKey)](const KeyEvent& event) {
    onKey(event);
    return true;
  });
  return true;
}

void KeyCapture::Remove() {
  if (loop_) loop_->RemoveKeyCapture(id_);
  loop_ = nullptr;
}

}  // namespace mousecfg
