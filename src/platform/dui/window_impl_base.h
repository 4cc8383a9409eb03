#pragma once
// The base of every skinned window: WM_CREATE builds the skin (GetSkinFolder + GetSkinFile under
// the resource path) into the window's paint manager, sizes the window by the skin and calls
// InitWindow; the first WM_PAINT lays out and sends "windowinit". Messages go to
// HandleCustomMessage first; what it does not claim goes to the controls, then to the default
// handling. Notifications arrive in Notify; "click" is passed on to OnClick.
#include <optional>
#include <string>

#include "platform/dui/notify.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/window.h"

namespace mousecfg {

class WindowImplBase : public CWindowWnd,
                       public INotifyUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText {
 public:
  WindowImplBase();
  ~WindowImplBase() override;

  CPaintManagerUI& GetPaintManager() { return m_PaintManager; }

  void Notify(TNotifyUI& msg) override;
  CControlUI* CreateControl(std::string_view className) override;
  std::optional<std::string> QueryControlText(std::string_view id, std::string_view type) override;

 protected:
  virtual std::string GetSkinFolder() const { return {}; }
  virtual std::string GetSkinFile() const = 0;
  virtual void InitWindow() {}
  // "closebtn" closes the window (IDOK), "minbtn" minimises it, "restorebtn" restores it.
  virtual void OnClick(TNotifyUI& msg);
  virtual LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  // lParam: a screen point. HTCAPTION inside the caption rectangle (a bottom of -1 reaching the
  // client's bottom) over a static control.
  virtual LRESULT OnNcHitTest(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  // -1 (creation fails) when the skin cannot be built.
  virtual LRESULT OnCreate();

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(WindowHandle handle) override;

  CPaintManagerUI m_PaintManager;
};

}  // namespace mousecfg
