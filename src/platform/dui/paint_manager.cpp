/*
 * Bridges a window and its control tree: it owns the root control, lays it out lazily at the
 * client size, and turns window messages into control events while tracking the focused, hovered
 * and pressed controls. Notifications reach registered notifiers at once, or queue and arrive
 * through one posted message that also frees detached controls. Control timers ride on window
 * timers from a reserved id range. Resource paths, the picture painter and the registry of live
 * managers are shared by the whole process.
 */
#include "platform/dui/paint_manager.h"

#include <algorithm>
#include <mutex>

#include "platform/dui/popup_windows.h"
#include "platform/dui/renderer.h"
#include "platform/dui/window.h"
#include "platform/dui/window_registry.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

// Window timer ids of control timers; the windows' own ids stay below, and so do the manager's.
constexpr WPARAM kControlTimerBase = 0x7F000000;
// These two sit just below the control range, which counts upward from its base, so neither
// clashes with a control timer.
constexpr WPARAM kToolTipTimer = kControlTimerBase - 1;
constexpr WPARAM kHoverTimer = kControlTimerBase - 2;

// Shared by every manager; set with a trailing slash, or empty when never set.
std::string& InstancePath() {
  static std::string path;
  return path;
}

std::string& ResourcePath() {
  static std::string path;
  return path;
}

std::string WithTrailingSlash(const std::filesystem::path& folder) {
  std::string text = NormalizeSeparators(folder.string());
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

// Guards the registry of live managers that RelayoutAllPaintManagers walks.
std::mutex& ManagersMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<CPaintManagerUI*>& Managers() {
  static std::vector<CPaintManagerUI*> managers;
  return managers;
}

// Depth-first, parent before children, first match wins; a null start finds nothing.
template <class F>
CControlUI* FindInTree(CControlUI* control, const F& match) {
  if (!control) return nullptr;
  if (match(control)) return control;
  for (int i = 0; i < control->ChildCount(); ++i)
    if (CControlUI* found = FindInTree(control->ChildAt(i), match)) return found;
  return nullptr;
}

template <class F>
void ForEachInTree(CControlUI* control, const F& visit) {
  if (!control) return;
  visit(control);
  for (int i = 0; i < control->ChildCount(); ++i) ForEachInTree(control->ChildAt(i), visit);
}

}  // namespace

// Only marks each manager for layout and invalidates its window; layout happens on that manager's
// next EnsureLayout.
void RelayoutAllPaintManagers() {
  std::lock_guard lock(ManagersMutex());
  for (CPaintManagerUI* manager : Managers()) manager->NeedUpdate();
}

CPaintManagerUI::CPaintManagerUI() {
  std::lock_guard lock(ManagersMutex());
  Managers().push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
  {
    std::lock_guard lock(ManagersMutex());
    Managers().erase(std::find(Managers().begin(), Managers().end(), this));
  }
  root_.reset();
  delayedCleanup_.clear();
}

void CPaintManagerUI::SetInstancePath(const std::filesystem::path& folder) {
  InstancePath() = WithTrailingSlash(folder);
}
const std::string& CPaintManagerUI::GetInstancePath() { return InstancePath(); }
void CPaintManagerUI::SetResourcePath(const std::filesystem::path& folder) {
  ResourcePath() = WithTrailingSlash(folder);
}
const std::string& CPaintManagerUI::GetResourcePath() { return ResourcePath(); }

namespace {
// An unset resource path means the current folder, so the base text is never empty.
std::string ResourceBaseText() { return ResourcePath().empty() ? std::string(".") : ResourcePath(); }
std::filesystem::path ResourceBase() { return ResourceBaseText(); }
}  // namespace

// Absolute paths come back as given; a relative one is matched case-insensitively under the base,
// and when nothing matches it is joined anyway, existing or not.
std::filesystem::path CPaintManagerUI::ResolveResource(std::string_view relative) {
  const std::string normal = NormalizeSeparators(relative);
  const std::filesystem::path asGiven(normal);
  if (asGiven.is_absolute()) return asGiven;
  if (auto found = FindCaseInsensitive(ResourceBase(), normal)) return *found;
  return ResourceBase() / normal;
}

std::filesystem::path CPaintManagerUI::ExactResource(std::string_view relative) {
  // Joined as text, as the path operator would join them: each skin build asks this, and every
  // path made on the way would be split into its parts.
  std::string normal = NormalizeSeparators(relative);
  // A leading slash counts as absolute and skips the base; with no resource path set, skin/a.png
  // becomes ./skin/a.png.
  if (!normal.empty() && normal.front() == '/') return normal;
  std::string joined = ResourceBaseText();
  if (joined.back() != '/') joined += '/';
  joined += normal;
  return joined;
}

void CPaintManagerUI::Init(CWindowWnd* window) { window_ = window; }

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
  if (!root) return false;
  // Pointers into the old tree are dropped before reset destroys it; the manager owns the new
  // root, and a null root leaves the old tree in place.
  focus_ = hover_ = eventClick_ = eventRClick_ = nullptr;
  root_.reset(root);
  root->SetManager(this, nullptr, true);
  NeedUpdate();
  return true;
}

CControlUI* CPaintManagerUI::FindControl(std::string_view name) const {
  if (name.empty()) return nullptr;
  // An empty name matches nothing, so unnamed controls are never found by name.
  return FindInTree(root_.get(), [&](CControlUI* c) { return c->GetName() == name; });
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, std::string_view name) const {
  if (name.empty()) return nullptr;
  return FindInTree(parent, [&](CControlUI* c) { return c != parent && c->GetName() == name; });
}

// Lays out first so hit testing sees current positions.
CControlUI* CPaintManagerUI::FindControl(POINT pt) {
  EnsureLayout();
  return root_ ? root_->FindControlAt(pt) : nullptr;
}

// Members come in tree order, the order option-group indexes count in; an empty group name gives
// none, so ungrouped controls never form a group.
std::vector<CControlUI*> CPaintManagerUI::GetOptionGroup(std::string_view group) const {
  std::vector<CControlUI*> members;
  if (group.empty()) return members;
  ForEachInTree(root_.get(), [&](CControlUI* c) {
    if (c->GetGroup() == group) members.push_back(c);
  });
  return members;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  if (std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end())
    notifiers_.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

void CPaintManagerUI::SendNotify(CControlUI* sender, std::string_view type, WPARAM wParam, LPARAM lParam,
                                 bool async) {
  TNotifyUI msg;
  msg.sType = std::string(type);
  msg.pSender = sender;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, async);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
  msg.ptMouse = mousePos_;
  if (MessageLoop* loop = window_ ? window_->GetLoop() : nullptr)
    msg.dwTimestamp = loop->GetClock().Now().count();
  if (msg.pSender) msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
  // An async notification is copied into the queue and waits for the posted delivery message.
  if (async) {
    asyncNotify_.push_back(msg);
    PostAsyncDelivery();
    return;
  }
  // The weak copy expires when alive_ goes with the manager, which stops the loop before it
  // touches freed state; a notifier removed by an earlier handler is skipped.
  const std::weak_ptr<bool> alive = alive_;
  const auto notifiers = notifiers_;  // a handler may add or remove notifiers
  for (INotifyUI* notifier : notifiers) {
    if (alive.expired()) return;  // a handler destroyed the window
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) notifier->Notify(msg);
  }
}

void CPaintManagerUI::PostAsyncDelivery() {
  // At most one delivery message is outstanding; if posting fails the flag stays false, so the
  // next queued notification tries again.
  if (asyncPosted_ || !window_ || !window_->IsWindow()) return;
  asyncPosted_ = window_->PostMessage(kAsyncNotifyMessage);
}

void CPaintManagerUI::ProcessAsyncNotifications() {
  // Cleared first, so notifications queued by handlers post a fresh message; this loop drains them
  // anyway.
  asyncPosted_ = false;
  const std::weak_ptr<bool> alive = alive_;
  while (!asyncNotify_.empty() && !alive.expired()) {
    TNotifyUI msg = asyncNotify_.front();
    asyncNotify_.pop_front();
    SendNotify(msg, false);
  }
  // Detached controls are freed only after the queue empties, so notifications they sent arrive
  // while they still exist.
  if (!alive.expired()) ReapObjects();
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (control == focus_) return;
  if (CControlUI* old = focus_) {
    // focus_ is cleared before the old control hears of it, so a re-entrant SetFocus sees no
    // focus; the kill event carries the new control, possibly null, as its sender.
    focus_ = nullptr;
    TEventUI event{UiEvent::KillFocus, control, mousePos_};
    old->DoEvent(event);
    SendNotify(old, notify::kKillFocus);
  }
  // Focus stays empty for null, or for a control of another manager, hidden or disabled; the old
  // control has lost it already.
  if (!control || control->GetManager() != this || !control->IsVisible() || !control->IsEnabled()) return;
  focus_ = control;
  TEventUI event{UiEvent::SetFocus, control, mousePos_};
  control->DoEvent(event);
  SendNotify(control, notify::kSetFocus);
}

int CPaintManagerUI::AddFont(int id, const TFontInfo& font, bool isDefault) {
  // A negative id takes one past the highest: with fonts 0 and 3, the new one is 4.
  if (id < 0) id = fonts_.empty() ? 0 : fonts_.rbegin()->first + 1;
  // An id already taken keeps its font and does not become the default.
  if (!fonts_.emplace(id, font).second) return id;
  if (isDefault) defaultFontId_ = id;
  NeedUpdate();
  return id;
}

const TFontInfo* CPaintManagerUI::GetFont(int id) const {
  const auto it = fonts_.find(id);
  return it == fonts_.end() ? nullptr : &it->second;
}

// Unlike GetFont, an unknown id falls back to the default font, and that to the built-in fallback.
TFontInfo* CPaintManagerUI::GetFontInfo(int id) {
  const auto it = fonts_.find(id);
  return it == fonts_.end() ? GetDefaultFontInfo() : &it->second;
}

TFontInfo* CPaintManagerUI::GetDefaultFontInfo() {
  const auto it = fonts_.find(defaultFontId_);
  return it == fonts_.end() ? &fallbackFont_ : &it->second;
}

void CPaintManagerUI::RebuildFont(TFontInfo* font) {
  if (!font) return;
  ++font->builds;
  NeedUpdate();
}

void CPaintManagerUI::AddDefaultAttributeList(std::string_view className, SharedText list) {
  defaults_.insert_or_assign(std::string(className), DefaultList{std::move(list), std::nullopt});
}

const ResolvedAttributeList* CPaintManagerUI::DefaultAttributes(std::string_view className) const {
  const auto it = defaults_.find(className);
  if (it == defaults_.end()) return nullptr;
  DefaultList& list = it->second;
  // Resolved on first query and cached until the list is replaced.
  if (!list.resolved) list.resolved = ResolveAttributeList(list.text);
  return &*list.resolved;
}

SIZE CPaintManagerUI::GetClientSize() const {
  if (window_ && window_->IsWindow()) {
    const RECT r = window_->GetClientRect();
    return {r.Width(), r.Height()};
  }
  // Without a live window, initSize_ gives the size.
  return initSize_;
}

void CPaintManagerUI::NeedUpdate() {
  updateNeeded_ = true;
  Invalidate();
}

void CPaintManagerUI::EnsureLayout() {
  // inLayout_ stops re-entry from SetPos; the flag is cleared before layout, so a NeedUpdate
  // during it schedules another pass.
  if (!updateNeeded_ || inLayout_ || !root_) return;
  inLayout_ = true;
  updateNeeded_ = false;
  const SIZE size = GetClientSize();
  root_->SetPos({0, 0, size.cx, size.cy}, false);
  inLayout_ = false;
}

void CPaintManagerUI::Invalidate() {
  if (window_) window_->Invalidate();
}

void CPaintManagerUI::ReloadSkin() {
  ++skinGeneration_;
  NeedUpdate();
}

// True when the message is consumed here; false lets the window code handle it too, as for WM_SIZE
// and WM_MOUSELEAVE.
bool CPaintManagerUI::MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  const POINT pt{PointParamX(lParam), PointParamY(lParam)};
  switch (message) {
    case WM_PAINT:
      EnsureLayout();
      // The windowinit notification goes once per manager, after layout, on the first paint that
      // finds a root.
      if (!windowInitSent_ && root_) {
        windowInitSent_ = true;
        SendNotify(root_.get(), notify::kWindowInit);
      }
      return true;
    case WM_SIZE:
      NeedUpdate();
      return false;
    case kAsyncNotifyMessage:
      ProcessAsyncNotifications();
      return true;
    case WM_MOUSEMOVE:
      OnMouseMove(pt);
      ArmHover();
      return true;
    case WM_MOUSELEAVE:
      HideToolTip();
      if (window_ && window_->IsWindow()) window_->KillTimer(kHoverTimer);
      if (CControlUI* old = hover_) {
        hover_ = nullptr;
        TEventUI event{UiEvent::MouseLeave, old, mousePos_};
        old->DoEvent(event);
      }
      return false;
    case WM_LBUTTONDOWN:
      OnButton(UiEvent::ButtonDown, pt);
      return true;
    case WM_LBUTTONDBLCLK:
      OnButton(UiEvent::DblClick, pt);
      return true;
    case WM_LBUTTONUP:
      OnButton(UiEvent::ButtonUp, pt);
      return true;
    case WM_RBUTTONDOWN:
      OnButton(UiEvent::RButtonDown, pt);
      return true;
    case WM_RBUTTONUP:
      OnButton(UiEvent::RButtonUp, pt);
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKey(UiEvent::KeyDown, static_cast<UINT>(wParam));
      // Key messages count as handled only while some control has focus.
      return focus_ != nullptr;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      OnKey(UiEvent::KeyUp, static_cast<UINT>(wParam));
      return focus_ != nullptr;
    case WM_CHAR:
      OnKey(UiEvent::Char, static_cast<UINT>(wParam));
      return focus_ != nullptr;
    // 240 gives 2 steps and -120 gives -1; 60 truncates to 0, which OnWheel ignores.
    case WM_MOUSEWHEEL:
      // The high word of wParam: the distance turned, 120 a step; lParam: the screen point.
      OnWheel(pt, static_cast<std::int16_t>((wParam >> 16) & 0xFFFF) / 120);
      return true;
    case WM_TIMER:
      return OnTimer(wParam);
    default:
      return false;
  }
}

void CPaintManagerUI::OnMouseMove(POINT pt) {
  mousePos_ = pt;
  CControlUI* control = FindControl(pt);
  // On a change the old hover control gets MouseLeave before the new one gets MouseEnter, and the
  // tooltip timer restarts.
  if (control != hover_) {
    if (CControlUI* old = hover_) {
      hover_ = nullptr;
      TEventUI leave{UiEvent::MouseLeave, old, pt};
      old->DoEvent(leave);
    }
    hover_ = control;
    if (hover_) {
      TEventUI enter{UiEvent::MouseEnter, hover_, pt};
      hover_->DoEvent(enter);
    }
    RestartToolTip();
  }
  // While the left button holds a control, moves go to it rather than to the one under the cursor.
  CControlUI* target = eventClick_ ? eventClick_ : hover_;
  if (target) {
    TEventUI move{UiEvent::MouseMove, target, pt};
    target->DoEvent(move);
  }
}

void CPaintManagerUI::OnButton(UiEvent type, POINT pt) {
  mousePos_ = pt;
  HideToolTip();
  if (type == UiEvent::ButtonUp || type == UiEvent::RButtonUp) {
    // A release goes to the control that took the matching press, wherever the cursor is, and is
    // dropped when there was none.
    CControlUI*& held = type == UiEvent::ButtonUp ? eventClick_ : eventRClick_;
    CControlUI* control = held;
    held = nullptr;
    if (!control) return;
    TEventUI event{type, control, pt};
    control->DoEvent(event);
    return;
  }
  CControlUI* control = FindControl(pt);
  if (!control) return;
  if (type == UiEvent::RButtonDown) {
    eventRClick_ = control;
  } else {
    eventClick_ = control;
    control->SetFocus();       // "killfocus" of the old control comes before anything the press does
    if (!eventClick_) return;  // the control went away meanwhile
    // A control that moved to another manager during the focus change gets no press.
    if (control->GetManager() != this) return;
  }
  TEventUI event{type, control, pt};
  control->DoEvent(event);
}

void CPaintManagerUI::OnKey(UiEvent type, UINT key) {
  // Keys reach only the focused control, with the key in chKey.
  if (!focus_) return;
  TEventUI event{type, focus_, mousePos_, key};
  focus_->DoEvent(event);
}

void CPaintManagerUI::OnWheel(POINT screenPt, int steps) {
  if (steps == 0 || !window_) return;
  const POINT pt = window_->ScreenToClient(screenPt);
  CControlUI* control = FindControl(pt);
  if (!control) return;
  // Cast through LPARAM so a negative count sign-extends: -1 arrives with all bits set.
  TEventUI event{UiEvent::ScrollWheel, control, pt, 0, static_cast<WPARAM>(static_cast<LPARAM>(steps))};
  control->DoEvent(event);
}

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT id, UINT elapseMs) {
  if (!control || !window_ || !window_->IsWindow()) return false;
  // An existing control and id pair restarts its window timer with the new period; a new pair
  // takes the next id above the base, and ids are not reused after a kill.
  for (const auto& [windowId, timer] : controlTimers_)
    if (timer.first == control && timer.second == id) return window_->SetTimer(windowId, elapseMs);
  const WPARAM windowId = kControlTimerBase + nextTimerId_++;
  controlTimers_[windowId] = {control, id};
  return window_->SetTimer(windowId, elapseMs);
}

// False when the control has no timer with that id.
bool CPaintManagerUI::KillTimer(CControlUI* control, UINT id) {
  for (auto it = controlTimers_.begin(); it != controlTimers_.end(); ++it) {
    if (it->second.first != control || it->second.second != id) continue;
    if (window_) window_->KillTimer(it->first);
    controlTimers_.erase(it);
    return true;
  }
  return false;
}

namespace {
constexpr UINT kToolTipDelayMs = 500;
constexpr UINT kHoverDelayMs = 400;
}  // namespace

void CPaintManagerUI::ArmHover() {
  // Hover and tooltips need a window host; headless loops never arm them.
  if (!window_ || !window_->GetLoop() || !window_->GetLoop()->GetWindowHost()) return;  // drawn windows only
  window_->SetTimer(kHoverTimer, kHoverDelayMs);
}

void CPaintManagerUI::RestartToolTip() {
  HideToolTip();
  if (!window_ || !window_->GetLoop() || !window_->GetLoop()->GetWindowHost()) return;  // drawn windows only
  if (hover_ && !hover_->GetToolTip().empty()) window_->SetTimer(kToolTipTimer, kToolTipDelayMs);
}

void CPaintManagerUI::HideToolTip() {
  if (window_ && window_->IsWindow()) window_->KillTimer(kToolTipTimer);
  // Closes the tip window only if it is still registered.
  if (CWindowWnd* tip = WindowRegistry::Lookup(toolTip_)) tip->Close(IDCANCEL);
  toolTip_ = kNoWindow;
}

void CPaintManagerUI::ShowToolTip() {
  window_->KillTimer(kToolTipTimer);
  if (!hover_ || hover_->GetToolTip().empty() || !window_->GetLoop()) return;
  if (CToolTipWnd* tip =
          CToolTipWnd::Open(window_->GetHWND(), hover_->GetToolTip(), window_->GetLoop()->GetCursorPos()))
    toolTip_ = tip->GetHWND();
}

bool CPaintManagerUI::OnTimer(WPARAM windowTimerId) {
  if (windowTimerId == kToolTipTimer) {
    ShowToolTip();
    return true;
  }
  if (windowTimerId == kHoverTimer) {
    // Once per rest: the next move arms it again.
    window_->KillTimer(kHoverTimer);
    // Sent, not posted, carrying the last client point.
    window_->SendMessage(WM_MOUSEHOVER, 0, MakePointParam(mousePos_.x, mousePos_.y));
    return true;
  }
  // Any other id must be a control timer; the event carries the control's own id in wParam.
  const auto it = controlTimers_.find(windowTimerId);
  if (it == controlTimers_.end()) return false;
  CControlUI* control = it->second.first;
  TEventUI event{UiEvent::Timer, control, mousePos_, 0, it->second.second};
  control->DoEvent(event);
  return true;
}

void CPaintManagerUI::Paint(IRenderer& renderer, const RECT& dirty) {
  EnsureLayout();
  if (root_) root_->DoPaint(renderer, dirty);
}

namespace {
CPaintManagerUI::ControlPicturePainter& PicturePainter() {
  static CPaintManagerUI::ControlPicturePainter painter;
  return painter;
}
}  // namespace

void CPaintManagerUI::SetControlPicturePainter(ControlPicturePainter painter) {
  PicturePainter() = std::move(painter);
}

bool CPaintManagerUI::PaintControlPicture(CControlUI& control, std::vector<DWORD>& pixels) {
  EnsureLayout();
  const RECT& r = control.GetPos();
  if (r.IsEmpty()) return false;
  pixels.assign(static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()), 0);
  // The buffer holds width times height zeros; with no painter set, the blank picture counts as
  // success.
  return !PicturePainter() || PicturePainter()(*this, control, pixels);
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* control) {
  if (!control) return;
  // The control leaves its parent and is owned here until the next async delivery or the manager's
  // destruction; the posted delivery message is what frees it.
  if (CControlUI* parent = control->GetParent()) parent->ForgetChild(control);
  control->SetManager(this, nullptr, false);
  delayedCleanup_.emplace_back(control);
  NeedUpdate();
  PostAsyncDelivery();
}

void CPaintManagerUI::ReapObjects() { delayedCleanup_.clear(); }

// Clears every reference the manager holds to a dying control: focus, hover (closing its tooltip),
// both pressed slots, its timers and its queued notifications.
void CPaintManagerUI::ControlDestroyed(CControlUI* control) {
  if (focus_ == control) focus_ = nullptr;
  if (hover_ == control) {
    hover_ = nullptr;
    HideToolTip();
  }
  if (eventClick_ == control) eventClick_ = nullptr;
  if (eventRClick_ == control) eventRClick_ = nullptr;
  for (auto it = controlTimers_.begin(); it != controlTimers_.end();) {
    if (it->second.first != control) {
      ++it;
      continue;
    }
    if (window_ && window_->IsWindow()) window_->KillTimer(it->first);
    it = controlTimers_.erase(it);
  }
  if (asyncNotify_.empty()) return;  // as when a whole tree goes, control by control
  asyncNotify_.erase(std::remove_if(asyncNotify_.begin(), asyncNotify_.end(),
                                    [&](const TNotifyUI& n) { return n.pSender == control; }),
                     asyncNotify_.end());
}

}  // namespace mousecfg
