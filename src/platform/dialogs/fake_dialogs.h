#pragma once
// Scripted stand-ins for the user: answers queued by a test, every request recorded.
#include <deque>

#include "platform/dialogs/dialogs.h"

namespace mousecfg {

class FakeFileDialogs final : public FileDialogs {
 public:
  std::optional<FileDialogResult> Show(const FileDialogRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<std::optional<FileDialogResult>> answers;  // nullopt = the user cancels
  std::vector<FileDialogRequest> requests;
};

class FakeMessageBoxes final : public MessageBoxes {
 public:
  struct Shown {
    enum class Kind { Modal, Modeless, System, Kept } kind;
    std::string title, text, confirmText, cancelText;
    MessageBoxSkin skin = MessageBoxSkin::Msg2;
  };

  int ShowMessageBox(CWindowWnd*, const std::string& title, const std::string& text, MessageBoxSkin skin,
                     const std::string& confirmText, const std::string& cancelText) override {
    shown.push_back({Shown::Kind::Modal, title, text, confirmText, cancelText, skin});
    return NextAnswer();
  }
  void ShowMessageBoxModeless(CWindowWnd*, const std::string& title, const std::string& text, int,
                              const std::string& buttonText) override {
    shown.push_back({Shown::Kind::Modeless, title, text, "", buttonText, MessageBoxSkin::Msg2});
  }
  int SystemMessageBox(CWindowWnd*, const std::string& text, const std::string& caption) override {
    shown.push_back({Shown::Kind::System, caption, text, "", "", MessageBoxSkin::Msg2});
    return 1;
  }
  void KeptBoxShown(const std::string& title, const std::string& text) override {
    shown.push_back({Shown::Kind::Kept, title, text, "", "", MessageBoxSkin::Msg3});
  }

  std::deque<int> answers;  // modal results; 0 (cancel) when none is queued
  std::vector<Shown> shown;

 private:
  int NextAnswer() {
    if (answers.empty()) return 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace mousecfg
