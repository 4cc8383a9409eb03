/*
 * Holds a window's state and routes its messages: Create registers the window with the registry
 * and the calling thread's loop, which then calls Dispatch for each message. Dispatch counts
 * nested handling, so a window destroyed inside its own handler runs OnFinalMessage only once the
 * outermost Dispatch returns. ShowModal receives the closing result through a pointer to its own
 * local, filled in when WM_CLOSE arrives. A screen host, when the loop has one, is told of changes
 * such as showing, moving, raising and destruction.
 */
#include "platform/dui/window.h"

#include <algorithm>
#include <vector>

namespace mousecfg {

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd() {
  if (IsWindow()) {
    // A window that is still registered is dropped from the loop and the registry here, without
    // any WM_DESTROY.
    loop_->KillTimers(handle_);
    WindowRegistry::Unregister(handle_);
  }
}

WindowHandle CWindowWnd::Create(WindowHandle owner, std::string title, std::uint32_t style,
                                std::uint32_t exStyle, int x, int y, int cx, int cy) {
  if (IsWindow()) return handle_;
  loop_ = MessageLoop::Current();
  if (!loop_) return kNoWindow;
  owner_ = owner;
  title_ = std::move(title);
  // WS_VISIBLE is held back so that ShowWindow below makes the change to visible after WM_CREATE
  // and sends WM_SHOWWINDOW.
  style_ = style & ~WS_VISIBLE;
  exStyle_ = exStyle;
  auto orZero = [](int v) { return v == CW_USEDEFAULT ? 0 : v; };
  // For example x 10, y 20, cx CW_USEDEFAULT and cy 50 give {10, 20, 10, 70}.
  rect_ = {orZero(x), orZero(y), orZero(x) + orZero(cx), orZero(y) + orZero(cy)};
  handle_ = WindowRegistry::Register(this, loop_);
  // A WM_CREATE answer of -1 undoes the registration and makes the creation fail.
  if (Dispatch(WM_CREATE, 0, 0, nullptr) == -1) {
    loop_->KillTimers(handle_);
    WindowRegistry::Unregister(handle_);
    handle_ = kNoWindow;
    return kNoWindow;
  }
  if (style & WS_VISIBLE) ShowWindow(true);
  return handle_;
}

WindowHandle CWindowWnd::Create(WindowHandle owner, std::string title, std::uint32_t style,
                                std::uint32_t exStyle, const RECT& rc) {
  return Create(owner, std::move(title), style, exStyle, rc.left, rc.top, rc.Width(), rc.Height());
}

bool CWindowWnd::DestroyWindow() {
  if (!IsWindow()) return false;
  const WindowHandle handle = handle_;
  // Owned windows go first, as they would with their owner on a desktop.
  for (WindowHandle other : WindowRegistry::WindowsInZOrder()) {
    CWindowWnd* window = WindowRegistry::Lookup(other);
    if (window && window->owner_ == handle) window->DestroyWindow();
  }
  // WM_DESTROY is counted as a dispatch, so nothing handled inside it can finish the destruction
  // early.
  ++dispatchDepth_;
  HandleMessage(WM_DESTROY, 0, 0);
  --dispatchDepth_;
  visible_ = false;
  modalResult_ = nullptr;  // points into the frame of a ShowModal that is about to return
  if (IWindowHost* host = Host()) host->WindowDestroyed(handle);
  loop_->KillTimers(handle);
  WindowRegistry::Unregister(handle);
  // Inside a message to this window, the final message waits until the outermost Dispatch returns.
  if (dispatchDepth_ > 0)
    finalPending_ = true;
  else
    FinishDestroy();
  return true;
}

void CWindowWnd::FinishDestroy() { OnFinalMessage(handle_); }  // may delete this

LRESULT CWindowWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, const std::any* payload) {
  // The outer payload is restored afterwards, so a message sent from inside a handler does not
  // hide the payload of the message being handled.
  const std::any* outer = payload_;
  payload_ = payload;
  ++dispatchDepth_;
  // The result is stored and the owner enabled before the handling, which by default destroys the
  // window.
  if (message == WM_CLOSE && modalResult_) {
    *modalResult_ = static_cast<UINT>(wParam);
    if (CWindowWnd* owner = WindowRegistry::Lookup(owner_)) owner->EnableWindow(true);
  }
  const LRESULT result = HandleMessage(message, wParam, lParam);
  payload_ = outer;
  if (--dispatchDepth_ == 0 && finalPending_) {
    finalPending_ = false;
    FinishDestroy();  // nothing of this object may be touched afterwards
  }
  return result;
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          minimized_ = true;
          if (IWindowHost* host = Host()) host->WindowMinimized(*this);
          break;
        case SC_RESTORE:
          minimized_ = false;
          ShowWindow(true);
          if (IWindowHost* host = Host()) host->WindowRestored(*this);
          break;
        case SC_CLOSE:
          PostMessage(WM_CLOSE);
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
  if (!IsWindow()) return;
  const bool restoring = show && minimized_;
  if (show) minimized_ = false;
  if (visible_ != show) {
    visible_ = show;
    if (IWindowHost* host = Host()) host->WindowShown(*this, show);
    SendMessage(WM_SHOWWINDOW, show ? 1 : 0);
  } else if (IWindowHost* host = restoring ? Host() : nullptr) {
    host->WindowShown(*this, true);  // back from the task bar
  }
  // WM_SHOWWINDOW may have destroyed the window, hence the second check.
  if (!show || !IsWindow()) return;
  loop_->RequestPaint(handle_);
  if (takeFocus) {
    // A window with WS_EX_NOACTIVATE does not take the focus but is still raised.
    if (!(exStyle_ & WS_EX_NOACTIVATE)) loop_->SetFocusWindow(handle_);
    BringToTop();
  }
}

UINT CWindowWnd::ShowModal() {
  if (!IsWindow()) return 0;
  // The handle, owner and loop are copied because the window may be deleted before the modal loop
  // ends.
  const WindowHandle handle = handle_;
  const WindowHandle owner = owner_;
  MessageLoop* loop = loop_;
  if (CWindowWnd* ownerWindow = WindowRegistry::Lookup(owner)) ownerWindow->EnableWindow(false);
  UINT result = 0;
  modalResult_ = &result;
  ShowWindow(true);
  loop->ModalStarted(*this);
  loop->RunUntil([handle] { return !WindowRegistry::IsWindow(handle); });
  // The window is looked up again rather than reached through this, since the object may be gone.
  if (CWindowWnd* self = WindowRegistry::Lookup(handle)) self->modalResult_ = nullptr;
  if (CWindowWnd* ownerWindow = WindowRegistry::Lookup(owner)) ownerWindow->EnableWindow(true);
  return result;
}

void CWindowWnd::BringToTop() {
  WindowRegistry::BringToTop(handle_);
  if (IWindowHost* host = Host(); host && visible_) host->WindowRaised(*this);
  std::vector<CWindowWnd*> owned;
  for (const WindowHandle other : WindowRegistry::WindowsInZOrder()) {
    CWindowWnd* window = WindowRegistry::Lookup(other);
    if (window && window != this && window->owner_ == handle_ && window->visible_) owned.push_back(window);
  }
  // The lowest first, so that they keep their order above the owner.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) (*it)->BringToTop();
}

void CWindowWnd::SetTopMost(bool on) {
  topMost_ = on;
  if (on) BringToTop();
}

void CWindowWnd::Close(UINT result) { PostMessage(WM_CLOSE, result); }

void CWindowWnd::CenterWindow() {
  if (!IsWindow()) return;
  const RECT area = loop_->GetWorkArea();
  RECT base = area;
  if (CWindowWnd* owner = WindowRegistry::Lookup(owner_); owner && owner->visible_ && !owner->minimized_)
    base = owner->rect_;
  const int w = rect_.Width();
  const int h = rect_.Height();
  // For example a 400-wide window over an owner at left -100 that is 200 wide gives x = -100 +
  // (200 - 400) / 2 = -200, which is then clamped to the work area's left edge.
  int x = base.left + (base.Width() - w) / 2;
  int y = base.top + (base.Height() - h) / 2;
  x = std::max(area.left, std::min(x, area.right - w));
  y = std::max(area.top, std::min(y, area.bottom - h));
  MoveWindow(x, y, w, h);
}

LRESULT CWindowWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return mousecfg::SendMessage(handle_, message, wParam, lParam);
}

bool CWindowWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam, std::any payload) {
  return mousecfg::PostMessage(handle_, message, wParam, lParam, std::move(payload));
}

void CWindowWnd::Invalidate() {
  if (IsWindow() && visible_) loop_->RequestPaint(handle_);
}

bool CWindowWnd::SetTimer(std::uintptr_t id, UINT elapseMs) {
  return IsWindow() && loop_->SetTimer(handle_, id, elapseMs);
}

bool CWindowWnd::KillTimer(std::uintptr_t id) { return IsWindow() && loop_->KillTimer(handle_, id); }

void CWindowWnd::MoveWindow(int x, int y, int cx, int cy) {
  const RECT old = rect_;
  // Negative sizes become 0, and the rectangle is kept even when no window exists.
  rect_ = {x, y, x + std::max(0, cx), y + std::max(0, cy)};
  if (!IsWindow()) return;
  if (IWindowHost* host = Host(); host && !(old == rect_)) host->WindowMoved(*this);
  if (old.left != rect_.left || old.top != rect_.top) SendMessage(WM_MOVE, 0, MakePointParam(x, y));
  // WM_MOVE may have destroyed the window, so it is checked again before WM_SIZE.
  if (IsWindow() && (old.Width() != rect_.Width() || old.Height() != rect_.Height()))
    SendMessage(WM_SIZE, 0, MakePointParam(rect_.Width(), rect_.Height()));
}

void CWindowWnd::ResizeClient(int cx, int cy) {
  // A negative dimension keeps the current one, so ResizeClient(-1, 300) changes only the height.
  MoveWindow(rect_.left, rect_.top, cx < 0 ? rect_.Width() : cx, cy < 0 ? rect_.Height() : cy);
}

}  // namespace mousecfg
