#pragma once
// Shared pieces of the UI library tests: a skin folder in a temporary directory, a window built
// from a named skin file, and a notification log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/window_impl_base.h"
#include "support/temp_dir.h"

namespace mousecfg::testing {

// A fresh resource folder for the test; skin files are written into it.
class SkinFolder {
 public:
  SkinFolder() { CPaintManagerUI::SetResourcePath(Root()); }
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((Root() / name).parent_path());
    std::ofstream(Root() / name, std::ios::binary) << text;
  }
  const std::filesystem::path& Root() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// Records notifications as "type:sender".
class NotifyLog : public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override {
    entries.push_back(msg.sType + ":" + std::string(msg.pSender ? msg.pSender->GetName() : ""));
  }
  std::vector<std::string> entries;
};

// A window whose class name and skin file the test chooses; notifications and messages are logged.
class TestWindow : public WindowImplBase {
 public:
  TestWindow(std::string className, std::string skinFile)
      : className_(std::move(className)), skinFile_(std::move(skinFile)) {}
  std::string GetWindowClassName() const override { return className_; }
  std::string GetSkinFile() const override { return skinFile_; }
  void Notify(TNotifyUI& msg) override {
    log.Notify(msg);
    if (onNotify) onNotify(msg);
    WindowImplBase::Notify(msg);
  }
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
    if (onMessage) return onMessage(message, wParam, lParam, handled);
    handled = false;
    return 0;
  }
  void OnFinalMessage(WindowHandle handle) override {
    WindowImplBase::OnFinalMessage(handle);
    finalMessages++;
  }
  CControlUI* Find(std::string_view name) { return m_PaintManager.FindControl(name); }

  NotifyLog log;
  std::function<void(TNotifyUI&)> onNotify;
  std::function<LRESULT(UINT, WPARAM, LPARAM, bool&)> onMessage;
  int finalMessages = 0;

 private:
  std::string className_;
  std::string skinFile_;
};

// A control tree built from skin text into a paint manager without a window.
struct BuiltSkin {
  explicit BuiltSkin(const std::string& xml) {
    manager.AttachDialog(CDialogBuilder().CreateFromString(xml, nullptr, &manager));
    manager.AddNotifier(&log);
  }
  template <class T = CControlUI>
  T* Find(std::string_view name) {
    return dynamic_cast<T*>(manager.FindControl(name));
  }
  CPaintManagerUI manager;
  NotifyLog log;
};

}  // namespace mousecfg::testing
