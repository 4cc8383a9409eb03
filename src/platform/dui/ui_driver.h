#pragma once
// Drives windows the way a user does, for tests and scripts: mouse presses at a control's centre
// through the window's message handler, typing and keys through the key path (captures first),
// and answers to modal windows. Every action pumps the loop until nothing is ready.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dui/message_loop.h"
#include "platform/dui/window_impl_base.h"

namespace mousecfg {

// What becomes of a modal window for which no action is queued.
enum class UnansweredModals {
  kClose,      // closed with IDCANCEL, as a user closing it would
  kLeaveOpen,  // left open for the caller; the driver then keeps no modal hook (OnModal unused)
};

class UiDriver {
 public:
  explicit UiDriver(MessageLoop& loop, UnansweredModals unanswered = UnansweredModals::kClose);
  ~UiDriver();

  // Left button down (the focus moves) and up (the click, then an option's toggle) at the centre
  // of the named control. False when the control is missing or hidden, another control lies on
  // top of it, or the window does not take input (hidden, or disabled under a modal popup).
  bool Click(WindowImplBase& window, std::string_view name);
  // Where Click would press (the control's centre, client coordinates); false when Click would fail.
  bool ClickPoint(WindowImplBase& window, std::string_view name, POINT& pt) {
    return Target(window, name, pt) != nullptr;
  }
  bool RightClick(WindowImplBase& window, std::string_view name);
  // Clicks the edit, then types: the first character replaces the text the click selected.
  bool TypeText(WindowImplBase& window, std::string_view name, std::string_view utf8);
  // Types into whatever has the focus. Letters, digits and the space come with their scan codes
  // on the US keyboard; other characters with none.
  void Type(std::string_view utf8);
  // One key going down or up, as the keyboard reports it, so a test can hold keys.
  void SendKeyEvent(const KeyEvent& event);
  // Presses and releases a key; character is what the key types (0 for none).
  void PressKey(UINT virtualKey, UINT scanCode, bool extended = false, char32_t character = 0);
  void PressEnter() { PressKey(VK_RETURN, 0x1C, false, 0); }
  // Presses the slider at its value, drags to value and releases.
  bool DragSlider(WindowImplBase& window, std::string_view name, int value);
  // Opens the combo with a click and picks item index.
  bool ChooseComboItem(WindowImplBase& window, std::string_view name, int index);
  // Moves the mouse over the control (and lets it rest there); Leave moves it out of the window.
  bool Hover(WindowImplBase& window, std::string_view name);
  void Leave(WindowImplBase& window);

  // What to do with the next modal window; one action per modal, in order. A modal window for
  // which no action is queued is closed with IDCANCEL, as a user closing it would.
  void OnModal(std::function<void(WindowImplBase&)> action);
  // What to do with every modal window of that window class from now on, before and apart from
  // the queued actions (a later call for the same class replaces the earlier one).
  void AnswerModals(std::string className, std::function<void(WindowImplBase&)> action);
  // "class|title" of every modal window shown so far.
  const std::vector<std::string>& ModalsShown() const { return modals_; }

  int Pump() { return loop_.PumpPending(); }

 private:
  CControlUI* Target(WindowImplBase& window, std::string_view name, POINT& pt);
  void Mouse(WindowImplBase& window, UINT message, POINT pt);
  void TypeCharacter(char32_t c);

  MessageLoop& loop_;
  bool hooked_ = false;
  std::vector<std::function<void(WindowImplBase&)>> actions_;
  std::map<std::string, std::function<void(WindowImplBase&)>> standing_;
  std::vector<std::string> modals_;
};

}  // namespace mousecfg
