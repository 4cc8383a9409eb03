// A small drawn window for the end-to-end test: a button and an edit. Prints "click" for a
// click, "setfocus" when the edit takes the focus, "textchanged" for each edit, and on Enter in the edit
// "return" and the edit's text, then ends. Without a display it says so and exits 1.
#include <iostream>

#include "platform/dui/window_impl_base.h"
#include "platform/render/drawn_ui.h"

namespace {

using namespace mousecfg;

class DemoWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "DrawnDemo"; }
  std::string GetSkinFile() const override { return "demo.xml"; }
  void Notify(TNotifyUI& msg) override {
    const bool editFocus = msg.sType == notify::kSetFocus && msg.pSender->GetName() == "edit";
    if (msg.sType == notify::kClick || msg.sType == notify::kTextChanged || editFocus)
      std::cout << msg.sType << std::endl;
    if (msg.sType == notify::kReturn) {
      std::cout << "return\n" << msg.pSender->GetText() << std::endl;
      PostQuitMessage(0);
    }
  }
};

}  // namespace

int main() {
  CPaintManagerUI::SetResourcePath(MOUSECFG_DEMO_SKINS);
  MessageLoop loop;
  std::string error;
  std::unique_ptr<DrawnUi> ui = DrawnUi::Start(loop, &error);
  if (!ui) {
    std::cerr << "drawn-demo: no display (" << error << ")\n";
    return 1;
  }
  int status = 0;
  {
    DemoWindow window;
    if (window.Create(kNoWindow, "drawn-demo", WS_POPUP | WS_VISIBLE, 0, 50, 50, 200, 80) == kNoWindow)
      return 2;
    status = loop.Run();
  }
  return status;
}
