#pragma once
// One per window: owns the control tree built from the skin, finds controls by name and by
// point, keeps option groups, fonts and default attributes, sends notifications to the window
// code, moves the focus and turns mouse and key messages into control events.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dui/control.h"
#include "platform/dui/fonts.h"
#include "platform/dui/window_messages.h"
#include "platform/text/text.h"

namespace mousecfg {

class CWindowWnd;
class IRenderer;

// Posted to the window to deliver queued (asynchronous) notifications.
inline constexpr UINT kAsyncNotifyMessage = WM_APP + 1;

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // Process-wide folders: the program folder and the skin resource folder. Both are kept with a
  // trailing '/'; skin files and images are looked up under the resource path.
  static void SetInstancePath(const std::filesystem::path& folder);
  static const std::string& GetInstancePath();
  static void SetResourcePath(const std::filesystem::path& folder);
  static const std::string& GetResourcePath();
  // The resource path joined with a file name written in a skin ('\' or '/'), matched without
  // regard to case when the exact name is missing.
  static std::filesystem::path ResolveResource(std::string_view relative);
  // What ResolveResource gives whenever the name is spelled as on disk (or is absolute), without
  // looking at the disk.
  static std::filesystem::path ExactResource(std::string_view relative);

  void Init(CWindowWnd* window);
  CWindowWnd* GetPaintWindow() const { return window_; }

  // The tree. AttachDialog takes ownership of root (replacing any earlier one).
  bool AttachDialog(CControlUI* root);
  CControlUI* GetRoot() const { return root_.get(); }
  // First control of that name in tree order (exact name), or null.
  CControlUI* FindControl(std::string_view name) const;
  CControlUI* FindSubControlByName(CControlUI* parent, std::string_view name) const;
  // The control under a client point, after laying the window out.
  CControlUI* FindControl(POINT pt);
  // Members of an option group in document order.
  std::vector<CControlUI*> GetOptionGroup(std::string_view group) const;

  // Notifications: synchronous unless async; queued ones go out from the window's message loop
  // (or ProcessAsyncNotifications).
  void AddNotifier(INotifyUI* notifier);
  void RemoveNotifier(INotifyUI* notifier);
  void SendNotify(CControlUI* sender, std::string_view type, WPARAM wParam = 0, LPARAM lParam = 0,
                  bool async = false);
  void SendNotify(TNotifyUI& msg, bool async = false);
  void ProcessAsyncNotifications();

  CControlUI* GetFocus() const { return focus_; }
  // Moves the focus: "killfocus" for the old control, "setfocus" for the new one when it is
  // visible and enabled.
  void SetFocus(CControlUI* control);

  // Fonts by id; a skin <Font> without id takes the next free one. An id the window has already
  // keeps its font as it is: rows built from skins that share the window's font list must not undo
  // what the program set on the fonts (a language's face).
  int AddFont(int id, const TFontInfo& font, bool isDefault);
  const TFontInfo* GetFont(int id) const;  // null when the skin has no such font
  TFontInfo* GetFontInfo(int id);          // the default font for an unknown id
  TFontInfo* GetDefaultFontInfo();
  void RebuildFont(TFontInfo* font);

  // <Default name="Button" value="..."> attribute lists, by class tag (case-insensitive), parsed
  // once here rather than for every control of the class.
  void AddDefaultAttributeList(std::string_view className, std::string_view list) {
    AddDefaultAttributeList(className, SharedText(list));
  }
  // The same with a list that shares the bytes of a skin.
  void AddDefaultAttributeList(std::string_view className, SharedText list);
  // Null when the skin gives the class no defaults.
  const ResolvedAttributeList* DefaultAttributes(std::string_view className) const;

  // Window settings from the skin's <Window>.
  SIZE GetInitSize() const { return initSize_; }
  void SetInitSize(SIZE size) { initSize_ = size; }
  // caption="l,t,r,b"; a bottom of -1 means the client height.
  RECT GetCaptionRect() const { return caption_; }
  void SetCaptionRect(RECT rect) { caption_ = rect; }
  SIZE GetClientSize() const;

  // Layout is recomputed lazily: NeedUpdate marks it, EnsureLayout performs it.
  void NeedUpdate();
  void EnsureLayout();
  void Invalidate();

  // Re-resolves the skin's resources (after the resource path changed).
  void ReloadSkin();
  int GetSkinGeneration() const { return skinGeneration_; }

  // Window messages for the controls (mouse, keys, paint, queued notifications). True when the
  // message was consumed.
  bool MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  POINT GetMousePos() const { return mousePos_; }

  // Control timers: UiEvent::Timer (wParam = id) reaches the control every elapse ms, through the
  // window's timers; false without a window. A destroyed control's timers end with it.
  bool SetTimer(CControlUI* control, UINT id, UINT elapseMs);
  bool KillTimer(CControlUI* control, UINT id);

  // Paints the tree where it meets dirty (client coordinates), after laying it out.
  void Paint(IRenderer& renderer, const RECT& dirty);
  // A picture of the control as the screen shows it: pixels (width x height of its rectangle,
  // 0xAARRGGBB, left blank where nothing is drawn) from the painter the drawn windows install;
  // headless it stays blank. False when the picture could not be made.
  bool PaintControlPicture(CControlUI& control, std::vector<DWORD>& pixels);
  using ControlPicturePainter = std::function<bool(CPaintManagerUI&, CControlUI&, std::vector<DWORD>&)>;
  static void SetControlPicturePainter(ControlPicturePainter painter);
  // The control under the mouse (null when none).
  CControlUI* GetHover() const { return hover_; }

  // Deletes a control after the current message (it is taken out of its parent at once).
  void AddDelayedCleanup(CControlUI* control);
  void ReapObjects();

  // Called by controls.
  void ControlDestroyed(CControlUI* control);

 private:
  void SendWindowInit();
  void OnMouseMove(POINT pt);
  void OnButton(UiEvent type, POINT pt);
  void OnKey(UiEvent type, UINT key);
  void OnWheel(POINT screenPt, int steps);
  // Tooltips of drawn windows: shown after the mouse rests on a control, gone when it moves on.
  void RestartToolTip();
  void HideToolTip();
  void ShowToolTip();
  // Drawn windows: WM_MOUSEHOVER goes to the window once the mouse has rested on it a while (a
  // headless window gets it only from whoever drives it).
  void ArmHover();
  bool OnTimer(WPARAM windowTimerId);
  void PostAsyncDelivery();

  CWindowWnd* window_ = nullptr;
  std::unique_ptr<CControlUI> root_;
  std::vector<INotifyUI*> notifiers_;
  std::deque<TNotifyUI> asyncNotify_;
  bool asyncPosted_ = false;
  CControlUI* focus_ = nullptr;
  CControlUI* hover_ = nullptr;
  CControlUI* eventClick_ = nullptr;
  CControlUI* eventRClick_ = nullptr;
  POINT mousePos_;
  std::map<int, TFontInfo> fonts_;
  int defaultFontId_ = -1;
  TFontInfo fallbackFont_;
  // A class's default list as the skin gave it, looked up at the first control of the class: a
  // shared skin file gives lists for classes most windows never build.
  struct DefaultList {
    SharedText text;
    std::optional<ResolvedAttributeList> resolved;
  };
  mutable std::map<std::string, DefaultList, IgnoreCaseLess> defaults_;
  SIZE initSize_;
  RECT caption_;
  bool updateNeeded_ = true;
  bool inLayout_ = false;
  bool windowInitSent_ = false;
  int skinGeneration_ = 0;
  std::vector<std::unique_ptr<CControlUI>> delayedCleanup_;
  std::map<WPARAM, std::pair<CControlUI*, UINT>> controlTimers_;  // by window timer id
  WPARAM nextTimerId_ = 0;
  WindowHandle toolTip_ = kNoWindow;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // watched across notify handlers
};

}  // namespace mousecfg
