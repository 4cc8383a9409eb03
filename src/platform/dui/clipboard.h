#pragma once
// The text clipboard the edits copy to and paste from. Without a screen it is a string of the
// process; the drawn windows install the desktop's. UI thread.
#include <functional>
#include <string>

namespace mousecfg {

struct ClipboardAccess {
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};

// Empty functions bring the process's own clipboard back.
void SetClipboardAccess(ClipboardAccess access);
std::string GetClipboardText();
void SetClipboardText(const std::string& utf8);

}  // namespace mousecfg
