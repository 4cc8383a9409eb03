#pragma once
// The key-function chooser as the mouse page sees it: opened for the selected key button, given
// the notifications of its own controls. The mouse page owns the one chooser (MouseKeySelPopup);
// its panel is a part of the main window's skin. UI thread.
#include <string>
#include <string_view>

#include "platform/dui/notify.h"

namespace mousecfg {

// The notification that carries a key captured for the chooser's key field (wParam: its scan
// code); it has no sender.
inline constexpr std::string_view kChooserKeyNotification = "WM_RecordKey";

class CControlUI;
class CPaintManagerUI;
class CWindowWnd;
class MacroStore;
struct MouseConfigRecord;

class KeyChooser {
 public:
  virtual ~KeyChooser() = default;

  // Opens the chooser for keyControl (a "btn_MouseKey_Click" button) on the page's record and
  // macro store, which it works on through the pointers and never copies. The four texts are
  // those of its left-button warning box; warningArmed says whether the box may show at once.
  virtual void Show(CControlUI* keyControl, MouseConfigRecord* record, MacroStore* macroStore,
                    CPaintManagerUI* paintManager, CWindowWnd* mainWindow, const std::string& tipText,
                    const std::string& onlyOneKeyText, const std::string& okText,
                    const std::string& cancelText, bool warningArmed) = 0;
  // A notification of one of its controls (named in MouseKeySel.json) or "WM_RecordKey".
  virtual void OnNotify(TNotifyUI& msg) = 0;
  // The keyboard stops going to the record field (its selection is cleared); nothing when it
  // does not.
  virtual void EndKeyCapture() = 0;
  virtual bool HasKeyCapture() const = 0;
  // The left-button warning box stays away until the user's next click in the chooser.
  virtual void DisarmWarning() = 0;
};

}  // namespace mousecfg
