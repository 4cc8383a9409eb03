/*
 * Turns test steps into what a user would cause, pumping the loop after each so that its effects
 * are done when the call returns. Mouse actions find the named control's centre through Target,
 * move the cursor there and post the mouse messages. Typing delivers one key down and up per
 * character. Unless modals are left open, the constructor's hook records each modal and answers it
 * with its class's standing action, the next queued action, or a cancel.
 */
#include "platform/dui/ui_driver.h"

#include "platform/dui/list.h"
#include "platform/dui/progress.h"
#include "platform/text/text.h"

namespace mousecfg {

UiDriver::UiDriver(MessageLoop& loop, UnansweredModals unanswered) : loop_(loop) {
  if (unanswered == UnansweredModals::kLeaveOpen) return;
  hooked_ = true;
  loop_.SetModalHook([this](CWindowWnd& window) {
    modals_.push_back(window.GetWindowClassName() + "|" + window.GetTitle());
    auto* skinned = dynamic_cast<WindowImplBase*>(&window);
    if (const auto standing = standing_.find(window.GetWindowClassName());
        skinned && standing != standing_.end()) {
      const auto action = standing->second;  // the action may replace the entry
      action(*skinned);
      return;
    }
    // With no queued action, or for a window that is not a WindowImplBase, the modal is cancelled;
    // in the second case any queued action stays for the next modal.
    if (actions_.empty() || !skinned) {
      window.Close(IDCANCEL);
      return;
    }
    // The action is taken off the queue before it runs, so a modal that it opens gets the
    // following action.
    auto action = std::move(actions_.front());
    actions_.erase(actions_.begin());
    action(*skinned);
  });
}

UiDriver::~UiDriver() {
  if (hooked_) loop_.SetModalHook(nullptr);
}

void UiDriver::AnswerModals(std::string className, std::function<void(WindowImplBase&)> action) {
  standing_[std::move(className)] = std::move(action);
}

void UiDriver::OnModal(std::function<void(WindowImplBase&)> action) { actions_.push_back(std::move(action)); }

CControlUI* UiDriver::Target(WindowImplBase& window, std::string_view name, POINT& pt) {
  if (!window.IsWindow() || !window.IsWindowVisible() || !window.IsWindowEnabled()) return nullptr;
  CPaintManagerUI& pm = window.GetPaintManager();
  CControlUI* control = pm.FindControl(name);
  if (!control || !control->IsVisible()) return nullptr;
  pt = control->GetPos().Centre();
  // The control counts as reached when the topmost control at its centre is the control or one of
  // its descendants; a sibling lying over the centre makes it fail.
  for (CControlUI* hit = pm.FindControl(pt); hit; hit = hit->GetParent())
    if (hit == control) return control;
  return nullptr;
}

void UiDriver::Mouse(WindowImplBase& window, UINT message, POINT pt) {
  if (!window.IsWindow()) return;
  loop_.SetCursorPos(window.ClientToScreen(pt));
  // The cursor moves first, in screen coordinates, so code that reads the cursor sees the
  // message's point; wParam is 1 only for the left button going down.
  window.PostMessage(message, message == WM_LBUTTONDOWN ? 1 : 0, MakePointParam(pt.x, pt.y));
  Pump();
}

bool UiDriver::Click(WindowImplBase& window, std::string_view name) {
  POINT pt;
  if (!Target(window, name, pt)) return false;
  Mouse(window, WM_MOUSEMOVE, pt);
  Mouse(window, WM_LBUTTONDOWN, pt);
  Mouse(window, WM_LBUTTONUP, pt);
  return true;
}

bool UiDriver::RightClick(WindowImplBase& window, std::string_view name) {
  POINT pt;
  if (!Target(window, name, pt)) return false;
  Mouse(window, WM_MOUSEMOVE, pt);
  Mouse(window, WM_RBUTTONDOWN, pt);
  Mouse(window, WM_RBUTTONUP, pt);
  return true;
}

namespace {

// The set-1 scan code of the key that types c on the US keyboard; 0 for other characters.
UINT UsScanCodeOf(char32_t c) {
  // Each row lists its keys in physical order and kRowStarts holds the scan code of that row's
  // first key, so 'e', at index 2 of the second row, gives 0x10 + 2 = 0x12.
  static constexpr std::string_view kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr UINT kRowStarts[] = {0x02, 0x10, 0x1E, 0x2C};
  if (c == ' ') return 0x39;
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  if (c >= 0x80) return 0;
  for (size_t row = 0; row < std::size(kRows); ++row)
    if (const size_t at = kRows[row].find(static_cast<char>(c)); at != std::string_view::npos)
      return kRowStarts[row] + static_cast<UINT>(at);
  return 0;
}

}  // namespace

void UiDriver::TypeCharacter(char32_t c) {
  // Lower-case letters use the upper-case code as their virtual key ('a' gives 0x41); other ASCII
  // characters use their own code, and anything else uses 0.
  const UINT vk =
      (c >= 'a' && c <= 'z') ? static_cast<UINT>(c - 'a' + 'A') : (c < 0x80 ? static_cast<UINT>(c) : 0);
  const UINT scan = UsScanCodeOf(c);
  loop_.DeliverKeyEvent({WM_KEYDOWN, vk, scan, false}, c);
  loop_.DeliverKeyEvent({WM_KEYUP, vk, scan, false});
  Pump();
}

void UiDriver::SendKeyEvent(const KeyEvent& event) {
  loop_.DeliverKeyEvent(event);
  Pump();
}

bool UiDriver::TypeText(WindowImplBase& window, std::string_view name, std::string_view utf8) {
  if (!Click(window, name)) return false;
  Type(utf8);
  return true;
}

void UiDriver::Type(std::string_view utf8) {
  const std::u16string text = Utf8ToUtf16(utf8);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A UTF-16 surrogate pair is joined back into one character, so D83D DE00 is typed once as
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    TypeCharacter(c);
  }
}

void UiDriver::PressKey(UINT virtualKey, UINT scanCode, bool extended, char32_t character) {
  loop_.DeliverKeyEvent({WM_KEYDOWN, virtualKey, scanCode, extended}, character);
  // Unlike TypeCharacter, this pumps after the key-down too, so the press is handled before the
  // release arrives.
  Pump();
  loop_.DeliverKeyEvent({WM_KEYUP, virtualKey, scanCode, extended});
  Pump();
}

bool UiDriver::DragSlider(WindowImplBase& window, std::string_view name, int value) {
  POINT pt;
  auto* slider = dynamic_cast<CSliderUI*>(Target(window, name, pt));
  if (!slider) return false;
  const POINT from = slider->PointForValue(slider->GetValue());
  const POINT to = slider->PointForValue(value);
  Mouse(window, WM_MOUSEMOVE, from);
  Mouse(window, WM_LBUTTONDOWN, from);
  Mouse(window, WM_MOUSEMOVE, to);
  Mouse(window, WM_LBUTTONUP, to);
  return true;
}

bool UiDriver::ChooseComboItem(WindowImplBase& window, std::string_view name, int index) {
  auto* combo = dynamic_cast<CComboUI*>(window.GetPaintManager().FindControl(name));
  // The index is checked before the click, so a bad index leaves the combo untouched; a click that
  // does not drop the list also gives false.
  if (!combo || index < 0 || index >= combo->GetCount() || !Click(window, name)) return false;
  if (!combo->IsDropped()) return false;
  combo->ChooseItem(index);
  Pump();
  return true;
}

bool UiDriver::Hover(WindowImplBase& window, std::string_view name) {
  POINT pt;
  if (!Target(window, name, pt)) return false;
  Mouse(window, WM_MOUSEMOVE, pt);
  Mouse(window, WM_MOUSEHOVER, pt);
  return true;
}

void UiDriver::Leave(WindowImplBase& window) {
  window.PostMessage(WM_MOUSELEAVE);
  Pump();
}

}  // namespace mousecfg
