#pragma once
// A top-level window without a screen: a title, a rectangle, visibility, an owner, and a message
// handler driven by the thread's MessageLoop. Closing goes through WM_CLOSE (whose default
// handling destroys the window); destruction ends with OnFinalMessage, where a heap window may
// delete itself.
#include <any>
#include <cstdint>
#include <string>

#include "platform/dui/geometry.h"
#include "platform/dui/message_loop.h"
#include "platform/dui/window_messages.h"
#include "platform/dui/window_registry.h"

namespace mousecfg {

class CWindowWnd {
 public:
  CWindowWnd();
  virtual ~CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  WindowHandle GetHWND() const { return handle_; }
  bool IsWindow() const { return WindowRegistry::IsWindow(handle_); }
  virtual std::string GetWindowClassName() const = 0;

  // Creates the window on the calling thread's loop (WM_CREATE is handled before this returns).
  // CW_USEDEFAULT places it at 0,0 with the size its skin gives. kNoWindow when creation failed.
  WindowHandle Create(WindowHandle owner, std::string title, std::uint32_t style, std::uint32_t exStyle,
                      int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
                      int cy = CW_USEDEFAULT);
  WindowHandle Create(WindowHandle owner, std::string title, std::uint32_t style, std::uint32_t exStyle,
                      const RECT& rc);
  bool DestroyWindow();

  void ShowWindow(bool show = true, bool takeFocus = true);
  // Disables the owner, shows the window and runs a modal loop until the window is gone (or a quit
  // arrives); returns the result of the Close that ended it (0 when none did).
  UINT ShowModal();
  // Posts WM_CLOSE with the result in wParam.
  void Close(UINT result = IDOK);
  // Over the owner when it is visible, else over the work area; kept inside the work area.
  void CenterWindow();
  // Draws the user's eye to the window (the caption flashes once with invert); headless, the
  // flashes are only counted.
  void FlashWindow(bool invert) { flashCount_ += invert ? 1 : 0; }
  int FlashCount() const { return flashCount_; }
  void SetIcon(UINT resourceId) { icon_ = resourceId; }
  UINT GetIcon() const { return icon_; }

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, std::any payload = {});
  // Asks for a WM_PAINT once the queue is empty (only while visible).
  void Invalidate();
  MessageLoop* GetLoop() const { return IsWindow() ? loop_ : nullptr; }
  bool SetTimer(std::uintptr_t id, UINT elapseMs);
  bool KillTimer(std::uintptr_t id);

  const std::string& GetTitle() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  RECT GetWindowRect() const { return rect_; }
  RECT GetClientRect() const { return {0, 0, rect_.Width(), rect_.Height()}; }
  // Moves and sizes the window (WM_MOVE and WM_SIZE are sent when they change).
  void MoveWindow(int x, int y, int cx, int cy);
  void ResizeClient(int cx, int cy);
  POINT ClientToScreen(POINT pt) const { return {pt.x + rect_.left, pt.y + rect_.top}; }
  POINT ScreenToClient(POINT pt) const { return {pt.x - rect_.left, pt.y - rect_.top}; }
  bool IsWindowVisible() const { return visible_; }
  bool IsWindowEnabled() const { return enabled_; }
  void EnableWindow(bool enable) { enabled_ = enable; }
  bool IsMinimized() const { return minimized_; }
  std::uint32_t GetStyle() const { return style_; }
  void SetStyle(std::uint32_t style) { style_ = style; }
  std::uint32_t GetExStyle() const { return exStyle_; }
  WindowHandle GetOwner() const { return owner_; }
  // Raises the window, then the shown windows it owns (in their order, each with its own), so
  // that owned windows stay above their owner as a desktop keeps them.
  void BringToTop();
  bool IsTopMost() const { return topMost_; }
  // Entering the topmost band raises the window; leaving it keeps the window where it is.
  void SetTopMost(bool on);

  // The payload of the message being handled, when it holds a T.
  template <class T>
  const T* MessagePayload() const {
    return payload_ ? std::any_cast<T>(payload_) : nullptr;
  }

  // Called by the message loop.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, const std::any* payload);

 protected:
  // The default handling: WM_CLOSE destroys the window, WM_SYSCOMMAND minimises, restores or
  // closes it; everything else answers 0.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnFinalMessage(WindowHandle handle) {}
  MessageLoop* Loop() const { return loop_; }

 private:
  void FinishDestroy();
  // The loop's screen, when the windows are drawn.
  IWindowHost* Host() const { return IsWindow() ? loop_->GetWindowHost() : nullptr; }

  WindowHandle handle_ = kNoWindow;
  MessageLoop* loop_ = nullptr;
  WindowHandle owner_ = kNoWindow;
  std::string title_;
  RECT rect_;
  std::uint32_t style_ = 0;
  std::uint32_t exStyle_ = 0;
  UINT icon_ = 0;
  int flashCount_ = 0;
  bool visible_ = false;
  bool enabled_ = true;
  bool minimized_ = false;
  bool topMost_ = false;
  bool shownOnce_ = false;
  int dispatchDepth_ = 0;
  bool finalPending_ = false;
  UINT* modalResult_ = nullptr;
  const std::any* payload_ = nullptr;
};

template <class T>
WindowRef<T>::WindowRef(T* window) : handle_(window ? window->GetHWND() : kNoWindow) {}

template <class T>
T* WindowRef<T>::get() const {
  return dynamic_cast<T*>(WindowRegistry::Lookup(handle_));
}

}  // namespace mousecfg
