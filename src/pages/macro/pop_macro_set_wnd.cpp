// The step popup: filling it from a step, the key capture, the limits of its edits and the step it
// gives back.
#include "pages/macro/pop_macro_set_wnd.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "macro/record/macro_record.h"
#include "macro/store/macro_store.h"
#include "pages/macro/recorded_key.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/resource_manager.h"
#include "platform/keyboard/key_codes.h"
#include "ui/main_window_messages.h"
#include "ui/program_controls.h"

namespace mousecfg {
namespace {

// Find looks controls up by these exact names, so each has to match a control name in the popup's
// skin file as written.
constexpr const char* kKindList = "btn_Modify_ListKeyType";
constexpr const char* kMouseList = "btn_Modify_MouseType";
constexpr const char* kMoveList = "btn_Motify_XYType";
constexpr const char* kKeyButton = "chk_Modify_KeyboardValue";
constexpr const char* kStatusText = "lab_Motify_StatusText";
constexpr const char* kStatusBox = "btn_Motify_Status";
constexpr const char* kRightBox = "chk_Motify_XDirect";
constexpr const char* kUpBox = "chk_Motify_YDirect";
constexpr const char* kDistanceRow = "Layout_Motify_XYValue";
constexpr const char* kXEdit = "edit_Motify_Xvalue";
constexpr const char* kYEdit = "edit_Motify_Yvalue";
constexpr const char* kDelayEdit = "edit_Motify_Delay";

constexpr UINT VK_SEPARATOR = 108;

// Positions of the items in the kind list; ShowRowsOf selects one from a step's code and Apply
// reads the selection back to decide the step's code.
enum StepKindIndex : int { kMouseKindIndex = 0, kKeyKindIndex = 1, kMoveKindIndex = 2 };

// Relies on the mouse button codes forming one block from StepLeftButton to StepButton5;
// SetMacroItem selects the mouse list item by the offset within that block.
bool IsMouseButton(int code) {
  return code >= MacroStepCode::StepLeftButton && code <= MacroStepCode::StepButton5;
}
// Delays, wheel, DPI, lighting, media and other steps: recorded or imported, never made here, so
// only their delay can be changed.
bool IsFixedStep(int code) {
  return code == MacroStepCode::StepDelay ||
         (code >= MacroStepCode::StepWheel && code <= MacroStepCode::StepAux);
}
// Any code that is neither a mouse button, a move nor a fixed step counts as a key, including a
// code no other test knows.
bool IsKeyStep(int code) {
  return !IsMouseButton(code) && code != MacroStepCode::StepMove && !IsFixedStep(code);
}

// The value of the digits a text starts with (0 for none), at most limit.
long long LeadingDigits(std::string_view text, long long limit) {
  // Each step is capped at limit + 1, so value * 10 stays near ten times the limit and cannot
  // overflow; a result of limit + 1 means the digits exceeded limit. For "12a5" with limit 100 the
  // loop reads 1, then 12, and stops at "a", giving 12; for "999" it reads 9, then 99, then
  // min(999, 101) = 101; "-5" and "" give 0.
  long long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = std::min(value * 10 + (c - '0'), limit + 1);
  }
  return value;
}

// The move text of a direction index 0..3 (left-up, left-down, right-up, right-down).
std::string MoveText(int direction, const std::string& x, const std::string& y) {
  // The four formats follow the order of the move list and of the states MoveLeftUp to
  // MoveRightDown, so one list index picks both; direction must be 0..3, which Apply checks before
  // calling.
  static constexpr std::array<const char*, 4> kFormats = {"[←]:%s,[↑]:%s", "[←]:%s,[↓]:%s", "[→]:%s,[↑]:%s",
                                                          "[→]:%s,[↓]:%s"};
  std::string text = kFormats[static_cast<size_t>(direction)];
  // Each replace fills the first "%s" still left, x before y: direction 2 with x "10" and y "5"
  // gives "[→]:10,[↑]:5".
  text.replace(text.find("%s"), 2, x);
  text.replace(text.find("%s"), 2, y);
  return text;
}

}  // namespace

void CPopMacroSetWnd::Open(CWindowWnd& owner, const LanguageTexts& texts, const MacroStepEdit& edit) {
  // Made on the heap because the popup deletes itself in OnFinalMessage when its window goes.
  auto* popup = new CPopMacroSetWnd(texts);
  if (popup->Create(owner.GetHWND(), kStepPopupTitle, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 0, 0, 100,
                    100) == kNoWindow) {
    delete popup;  // never became a window, so it cannot delete itself
    return;
  }
  // The handle is kept because after ShowModal the popup may already have deleted itself, so it is
  // found again by handle instead of through popup.
  const WindowHandle handle = popup->GetHWND();
  popup->CenterWindow();
  // Filled only after Create, so the skin's controls that SetMacroItem looks up exist by then.
  popup->SetMacroItem(edit);
  popup->ShowModal();
  // A quit ends the modal loop with the popup still there; it goes now, while the store that holds
  // its key capture is still alive.
  if (CWindowWnd* left = WindowRegistry::Lookup(handle)) left->DestroyWindow();
}

// Resets the store's hook so no capture is left posting keys to a window that is gone.
CPopMacroSetWnd::~CPopMacroSetWnd() { RemoveCapture(); }

CControlUI* CPopMacroSetWnd::CreateControl(std::string_view className) {
  return CreateProgramControl(className);
}

// The control type is not used; an id with no text in texts_ gives no text.
std::optional<std::string> CPopMacroSetWnd::QueryControlText(std::string_view id, std::string_view) {
  if (const std::string* text = FirstLanguageText(texts_, id)) return *text;
  return std::nullopt;
}

void CPopMacroSetWnd::InitWindow() {
  // The key button shows a key's name, never a text id.
  if (CControlUI* key = Find(kKeyButton)) key->SetResourceText(false);
  // A step keeps its kind: the rows and the macro's step counts stay those of the kind it has.
  if (CControlUI* kinds = Find(kKindList)) kinds->SetEnabled(false);
  ReText();
}

void CPopMacroSetWnd::ReText() {
  // The resource manager has one text lookup for the whole program; OnFinalMessage hands it back
  // when the popup still holds it.
  CResourceManager::GetInstance().SetTextQueryInterface(this);
  CResourceManager::GetInstance().ReloadText();
}

void CPopMacroSetWnd::SetMacroItem(const MacroStepEdit& edit) {
  // The popup edits its own copy of the step, and the owner only sees the result through Apply's
  // message; store_ is borrowed for the key capture hook.
  mode_ = edit.mode;
  step_ = edit.step;
  store_ = edit.store;
  const bool insert = mode_ == kInsertBefore || mode_ == kInsertAfter;
  if (CControlUI* title = Find("lab_Motify_Title")) title->SetText(insert ? "Insert item" : "Edit item");
  ShowRowsOf(step_.code);
  CControlUI* typeName = Find("lab_Motify_TypeName");
  if (IsMouseButton(step_.code)) {
    if (typeName) typeName->SetText("MouseType");
    // The mouse list's items follow the code order, so StepLeftButton selects item 0.
    SelectListItem(kMouseList, step_.code - MacroStepCode::StepLeftButton);
  } else if (step_.code == MacroStepCode::StepMove) {
    if (typeName) typeName->SetText("XYType");
    // The move list's items follow the states from MoveLeftUp, so MoveLeftUp selects item 0.
    SelectListItem(kMoveList, step_.state - MacroStepState::MoveLeftUp);
  } else if (IsKeyStep(step_.code)) {
    if (typeName) typeName->SetText("KeyboardValue");
    // Kept so a change of input language can show this key's name again in the new layout.
    capturedScanCode_ = HidUsageToScanCode(static_cast<uint32_t>(step_.code));
    ShowKeyName(step_.text);
  }
  if (step_.code == MacroStepCode::StepMove) {
    ShowDirections(step_.state);
    const MacroExtra distances = ParseMoveText(step_.text);
    if (CControlUI* x = Find(kXEdit)) x->SetText(std::to_string(distances.x));
    if (CControlUI* y = Find(kYEdit)) y->SetText(std::to_string(distances.y));
  } else {
    // Checked for any state but KeyDown, matching Apply, which writes KeyUp for a checked box;
    // fixed steps set it too although ShowRowsOf keeps it hidden for them.
    SetChecked(kStatusBox, step_.state != MacroStepState::KeyDown);
  }
  if (CControlUI* delay = Find(kDelayEdit)) delay->SetText(std::to_string(step_.delay));
  // Applies the popup's texts again after the texts set above; the key button, taken out of
  // resource texts in InitWindow, keeps its key name.
  ReText();
}

void CPopMacroSetWnd::ShowRowsOf(int code) {
  // Fixed steps match no branch: kind stays -1, the kind list keeps its selection, and every row
  // below is hidden, leaving only the delay to edit.
  int kind = -1;
  bool mouse = false, move = false, key = false, status = false;
  if (IsMouseButton(code)) {
    kind = kMouseKindIndex;
    mouse = status = true;
  } else if (code == MacroStepCode::StepMove) {
    kind = kMoveKindIndex;
    move = true;
  } else if (IsKeyStep(code)) {
    kind = kKeyKindIndex;
    key = status = true;
  }
  if (kind >= 0) SelectListItem(kKindList, kind);
  SetVisible(kMouseList, mouse);
  SetVisible(kMoveList, move);
  SetVisible(kDistanceRow, move);
  SetVisible(kKeyButton, key);
  // The key-up status row belongs to mouse buttons and keys only; a move has its direction boxes
  // instead.
  SetVisible(kStatusText, status);
  SetVisible(kStatusBox, status);
}

void CPopMacroSetWnd::ShowDirections(int state) {
  if (state < MacroStepState::MoveLeftUp || state > MacroStepState::MoveRightDown) return;
  // MoveRightDown, for example, checks the right box and clears the up box.
  const bool right = state == MacroStepState::MoveRightUp || state == MacroStepState::MoveRightDown;
  const bool up = state == MacroStepState::MoveLeftUp || state == MacroStepState::MoveRightUp;
  SetChecked(kRightBox, right);
  SetChecked(kUpBox, up);
}

void CPopMacroSetWnd::Notify(TNotifyUI& msg) {
  const std::string_view sender = msg.pSender ? msg.pSender->GetName() : std::string_view();
  const std::string_view type = msg.sType;
  // A click anywhere but the key button, a list selection or a focus change ends a running capture
  // and unchecks the key button before the message is handled below.
  const bool endsCapture = (type == notify::kClick && sender != kKeyButton) || type == notify::kItemSelect ||
                           type == notify::kSetFocus;
  if (capturing_ && endsCapture) EndCapture();
  if (type == notify::kClick) {
    if (sender == "btn_Motify_Cancel") {
      // The capture goes before the owner hears of the cancel and the window closes.
      RemoveCapture();
      SendToOwner(WM_MacroStepCancelled, 0);
      Close(0);
    } else if (sender == "btn_Motify_Apply") {
      Apply();
    } else if (sender == kKeyButton) {
      // Each click on the key button flips the capture: it stops a running one and starts one
      // otherwise.
      if (capturing_) {
        capturing_ = false;
        RemoveCapture();
      } else {
        StartCapture();
      }
    }
    WindowImplBase::Notify(msg);  // the close button
  } else if (type == notify::kItemSelect && sender == kMoveList) {
    // The list index plus MoveLeftUp is the move state, so the direction boxes follow the chosen
    // item at once.
    ShowDirections(ListIndex(kMoveList) + MacroStepState::MoveLeftUp);
  } else if (type == notify::kTextChanged) {
    // Any text change re-checks all three number edits, not only the one that changed.
    NormaliseEdits();
  } else if (type == notify::kReturn && sender == kDelayEdit && msg.pSender->IsFocused()) {
    if (CControlUI* temp = Find("btn_Motify_Temp")) temp->SetFocus();
  }
}

// Always returns 0; handled alone tells the window base whether the message is taken.
LRESULT CPopMacroSetWnd::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = false;
  switch (message) {
    case WM_KEYDOWN:
      if (capturing_) {
        // lParam carries the scan code and wParam the virtual key, as PostCapturedKey sends them;
        // Return and Space are marked handled so a captured Return does not apply and a captured
        // Space does not press a button, while other keys go on to the base.
        TakeKey(static_cast<UINT>(lParam));
        handled = wParam == VK_RETURN || wParam == VK_SPACE;
      } else if (wParam == VK_RETURN) {
        // Return outside a capture applies the step, like the Apply button.
        handled = true;
        Apply();
      } else if (wParam == VK_SPACE) {
        handled = true;  // never presses the focused button
      } else if (wParam == VK_SEPARATOR) {
        // The keypad's separator does nothing here.
      }
      break;
    case WM_SYSKEYDOWN:
      // Keys pressed with Alt arrive as WM_SYSKEYDOWN and are captured the same way, but left
      // unhandled.
      if (capturing_) TakeKey(static_cast<UINT>(lParam));
      break;
    case WM_RecordTabKey:
      if (capturing_) {
        // Tab reaches the popup only as this message; its name is set to "Tab" directly, and the
        // message is marked handled even outside a capture.
        capturedScanCode_ = kTabScanCode;
        step_.code = ScanCodeToHidUsage(kTabScanCode);
        step_.text = "Tab";
        ShowKeyName(step_.text);
      }
      handled = true;
      break;
    case WM_INPUTLANGCHANGE:
      // Only the shown name changes; step_.text keeps the name taken when the key was captured.
      ShowKeyName(ScanCodeToKeyName(capturedScanCode_));
      break;
    default:
      break;
  }
  return 0;
}

void CPopMacroSetWnd::StartCapture() {
  capturing_ = true;
  // capturing_ is set even without a store or when the store already holds a hook; then no new
  // hook is made and the one present stays.
  if (!store_ || store_->popupHook) return;
  auto capture = std::make_shared<KeyCapture>();
  // The hook holds only the window handle and posts each key to it, so keys reach
  // HandleCustomMessage through the popup's modal loop.
  capture->Install([window = GetHWND()](const KeyEvent& event) { PostCapturedKey(event, window); });
  // The hook is owned through the store's shared pointer; the popup holds none, and RemoveCapture
  // releases it by resetting that pointer.
  store_->popupHook = capture;
}

void CPopMacroSetWnd::EndCapture() {
  capturing_ = false;
  RemoveCapture();
  SetChecked(kKeyButton, false);
}

void CPopMacroSetWnd::RemoveCapture() {
  // Resets whatever hook the store holds; without a store there is nothing to remove.
  if (store_) store_->popupHook.reset();
}

void CPopMacroSetWnd::TakeKey(UINT scanCode) {
  // The step's code becomes the key's HID usage and its text the key's name; Tab is set in
  // HandleCustomMessage instead.
  capturedScanCode_ = scanCode;
  step_.code = ScanCodeToHidUsage(scanCode);
  step_.text = ScanCodeToKeyName(scanCode);
  ShowKeyName(step_.text);
}

void CPopMacroSetWnd::ShowKeyName(const std::string& name) {
  if (CControlUI* key = Find(kKeyButton)) key->SetText(name);
}

void CPopMacroSetWnd::NormaliseEdits() {
  struct Limit {
    const char* edit;
    long long maximum;
  };
  // Each edit's text becomes its leading digits, capped at its maximum: "12abc" becomes "12",
  // "007" becomes "7", "" becomes "0", and anything above the maximum becomes the maximum.
  for (const Limit& limit : {Limit{kDelayEdit, kMaxStepDelayMs}, Limit{kXEdit, kMaxMoveDistance},
                             Limit{kYEdit, kMaxMoveDistance}}) {
    CControlUI* edit = Find(limit.edit);
    if (!edit) continue;
    const std::string text = edit->GetText();
    const std::string normal = std::to_string(std::min(LeadingDigits(text, limit.maximum), limit.maximum));
    // Writing only a changed text means that if SetText raises another text change, the next pass
    // finds nothing to change and the rewriting stops.
    if (text != normal) edit->SetText(normal);
  }
}

void CPopMacroSetWnd::Apply() {
  RemoveCapture();
  capturing_ = false;
  // InitWindow disables the kind list, so for mouse, move and key steps this is the kind
  // ShowRowsOf selected from the step's code.
  const int kind = ListIndex(kKindList);
  if (kind == kMouseKindIndex) {
    const int button = ListIndex(kMouseList);
    // Only items 0..2 rewrite the code to left, middle or right; other items keep the code the
    // step had.
    if (button >= 0 && button <= 2) step_.code = MacroStepCode::StepLeftButton + button;
  } else if (kind == kMoveKindIndex) {
    step_.code = MacroStepCode::StepMove;
  }
  static constexpr std::array<const char*, 3> kButtonTexts = {"Left Click", "Middle Click", "Right Click"};
  const auto text = [this](const char* name) {
    // A missing control reads as "0", so its value becomes 0.
    return Find(name) ? Find(name)->GetText() : std::string("0");
  };
  if (step_.code == MacroStepCode::StepMove) {
    const int direction = ListIndex(kMoveList);
    // An index outside 0..3 leaves the state as it was and empties the text.
    if (direction >= 0 && direction <= 3) {
      step_.state = MacroStepState::MoveLeftUp + direction;
      step_.text = MoveText(direction, text(kXEdit), text(kYEdit));
    } else {
      step_.text.clear();
    }
  } else if (!IsFixedStep(step_.code)) {
    // Only the three codes from StepLeftButton to StepRightButton take a text from kButtonTexts,
    // which relies on them being contiguous in that order; other buttons keep their text.
    if (step_.code >= MacroStepCode::StepLeftButton && step_.code <= MacroStepCode::StepRightButton)
      step_.text = kButtonTexts[static_cast<size_t>(step_.code - MacroStepCode::StepLeftButton)];
    // Checked means key up, the reverse of how SetMacroItem reads the state into the box.
    step_.state = IsChecked(kStatusBox) ? MacroStepState::KeyUp : MacroStepState::KeyDown;
  }
  // Clamped as NormaliseEdits clamps the edit, so even a text not yet normalised gives a delay
  // within 0..kMaxStepDelayMs.
  step_.delay = static_cast<int>(
      std::min<long long>(LeadingDigits(text(kDelayEdit), kMaxStepDelayMs), kMaxStepDelayMs));
  // The mode goes as wParam and a copy of step_, held in the std::any, as the payload.
  SendToOwner(WM_MacroStepApplied, static_cast<WPARAM>(mode_), step_);
  Close(0);
}

void CPopMacroSetWnd::SendToOwner(UINT message, WPARAM wParam, std::any payload) {
  // lParam is always 0; the payload travels beside the message.
  mousecfg::SendMessage(GetOwner(), message, wParam, 0, std::move(payload));
}

void CPopMacroSetWnd::OnFinalMessage(WindowHandle handle) {
  RemoveCapture();
  // Gone without a result (its close button, a lost link), the popup leaves no message after
  // which the owner would take the control texts back, so it gives them back itself.
  if (CResourceManager::GetInstance().GetTextQueryInterface() == this) {
    // The owner is looked up by its handle; when it is gone or is no text lookup, dynamic_cast
    // gives null and the lookup is cleared.
    auto* owner = dynamic_cast<IQueryControlText*>(WindowRegistry::Lookup(GetOwner()));
    CResourceManager::GetInstance().SetTextQueryInterface(owner);
    CResourceManager::GetInstance().ReloadText();
  }
  WindowImplBase::OnFinalMessage(handle);
  // Last step: nothing of the popup may be touched after this, which is why Open keeps only the
  // handle.
  delete this;
}

void CPopMacroSetWnd::SetVisible(std::string_view name, bool visible) {
  if (CControlUI* control = Find(name)) control->SetVisible(visible);
}

// A missing control, or one that is no option, is passed over here, and IsChecked reads it as
// unchecked.
void CPopMacroSetWnd::SetChecked(std::string_view name, bool checked) {
  if (auto* box = dynamic_cast<COptionUI*>(Find(name))) box->Selected(checked);
}

bool CPopMacroSetWnd::IsChecked(std::string_view name) {
  auto* box = dynamic_cast<COptionUI*>(Find(name));
  return box && box->IsSelected();
}

int CPopMacroSetWnd::ListIndex(std::string_view name) {
  // Gives -1 for a missing control or one that is no list; Apply's range checks then take no
  // branch.
  auto* list = dynamic_cast<IListOwnerUI*>(Find(name));
  return list ? list->GetCurSel() : -1;
}

void CPopMacroSetWnd::SelectListItem(std::string_view name, int index) {
  if (auto* list = dynamic_cast<IListOwnerUI*>(Find(name))) list->SelectItem(index);
}

}  // namespace mousecfg
