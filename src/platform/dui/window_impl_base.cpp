#include "platform/dui/window_impl_base.h"

#include "platform/debug/debug_output.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/resource_manager.h"

namespace mousecfg {

WindowImplBase::WindowImplBase() = default;

WindowImplBase::~WindowImplBase() {
  if (CResourceManager::GetInstance().GetTextQueryInterface() == this)
    CResourceManager::GetInstance().SetTextQueryInterface(nullptr);
}

void WindowImplBase::Notify(TNotifyUI& msg) {
  if (msg.sType == notify::kClick) OnClick(msg);
}

CControlUI* WindowImplBase::CreateControl(std::string_view) { return nullptr; }

std::optional<std::string> WindowImplBase::QueryControlText(std::string_view, std::string_view) {
  return std::nullopt;
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const std::string_view name = msg.pSender->GetName();
  if (name == "closebtn")
    Close();
  else if (name == "minbtn")
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  else if (name == "restorebtn")
    SendMessage(WM_SYSCOMMAND, SC_RESTORE);
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, bool& handled) {
  handled = true;
  const POINT pt = ScreenToClient({PointParamX(lParam), PointParamY(lParam)});
  const RECT client = GetClientRect();
  const RECT caption = m_PaintManager.GetCaptionRect();
  const int captionBottom = caption.bottom == -1 ? client.bottom : caption.bottom;
  if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right && pt.y >= caption.top &&
      pt.y < captionBottom && IsInStaticControl(m_PaintManager.FindControl(pt)))
    return HTCAPTION;
  return HTCLIENT;
}

LRESULT WindowImplBase::OnCreate() {
  m_PaintManager.Init(this);
  std::string skin = GetSkinFolder();
  if (!skin.empty() && skin.back() != '/' && skin.back() != '\\') skin += '/';
  skin += GetSkinFile();
  CDialogBuilder builder;
  CControlUI* root = builder.Create(skin, this, &m_PaintManager);
  if (!root) {
    DebugOutput("window " + GetWindowClassName() + ": skin " + skin +
                " not built: " + builder.GetLastError());
    return -1;
  }
  m_PaintManager.AttachDialog(root);
  m_PaintManager.AddNotifier(this);
  const SIZE size = m_PaintManager.GetInitSize();
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
  InitWindow();
  return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = true;
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_NCHITTEST:
      result = OnNcHitTest(message, wParam, lParam, handled);
      break;
    default:
      handled = false;
  }
  if (handled) return result;
  result = HandleCustomMessage(message, wParam, lParam, handled);
  if (handled) return result;
  if (m_PaintManager.MessageHandler(message, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void WindowImplBase::OnFinalMessage(WindowHandle) {
  m_PaintManager.RemoveNotifier(this);
  m_PaintManager.ReapObjects();
}

}  // namespace mousecfg
