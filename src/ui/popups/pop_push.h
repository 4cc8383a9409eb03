#pragma once
// The DPI toast: a small window at the bottom-right corner of the work area with the DPI level,
// the DPI value, the device name, a level bar, a caption and the profile's name. It never takes the
// keys (it shows over games, whose keys stay theirs), plays the show and hide effects of its
// AnimLayout when there is an effect library, and hides itself 2000 ms after the last showing or
// notification, not while the mouse rests on it. A hidden toast is also shrunk to nothing at 0,0
// and keeps no timer. The main window keeps one for the program's life (a new one after a skin
// change) and closes it when it goes; the toast deletes itself then. UI thread.
#include <string>

#include "platform/dui/anim_layout.h"
#include "platform/dui/window_impl_base.h"

namespace mousecfg {

struct DpiToastInfo {
  int level = 0;  // as shown, from 1
  std::string valueText;
  std::string deviceName;
  int sliderValue = 0;
};

class CPopPush final : public WindowImplBase {
 public:
  // A new hidden toast without owner; null when its skin cannot be built.
  static CPopPush* Open();

  std::string GetWindowClassName() const override { return "CPopPush"; }

  // The texts the owner puts in "DPIText" and "curmode" at the next ShowDpi.
  void SetCaptions(std::string dpiCaption, std::string modeText);
  // Fills the toast, shows it (placed at the corner with the show effect when it was hidden) and
  // restarts the hide timer.
  void ShowDpi(const DpiToastInfo& info);
  // The level bar's maximum.
  void SetDpiMax(int maximum);
  // Plays the hide effect and takes the toast off the screen.
  void HidePush();
  bool IsShown() const { return shown_; }

  CControlUI* CreateControl(std::string_view className) override;

 protected:
  std::string GetSkinFile() const override { return "poppush.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  CPopPush() = default;
  ~CPopPush() override = default;
  void RestartHideTimer();
  void MoveToCorner();
  void StartEffect(int effect, int direction);
  void SetText(std::string_view name, const std::string& text);

  std::string dpiCaption_;
  std::string modeText_;
  AnimLayout* animLayout_ = nullptr;
  bool shown_ = false;
  bool initialised_ = false;
  RECT savedRect_;
};

}  // namespace mousecfg
