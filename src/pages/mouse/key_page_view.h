#pragma once
// The key page: one button per mouse key (a check option whose caption is the key's binding
// text) and, for keys 0..12, a mark on the mouse picture. A highlighted key shows the look the
// skin gives "btn_MouseKey_Click0" and the marks when selected, captured at each layout load; a
// plain key takes the look of its twin ("btn_MouseKey2_Click" + n, "btn_MouseKey2_Mark" + n).
// The view only moves images and colours between controls and checks them (without a
// notification); a control the skin lacks is skipped. Visibility is the control's own, as the
// layouts set it, whatever page of the tab is shown.
//
// A member of the mouse page; UI thread.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "config/record/mouse_config_record.h"
#include "platform/dui/paint_manager.h"

namespace mousecfg {

inline constexpr int kKeyMarkCount = 13;
inline constexpr const char* kKeyMarkPrefix = "btn_MouseKey_Mark";
inline constexpr const char* kKeySelPanel = "ver_mousekeysel";
inline constexpr const char* kKeyHidPanel = "ver_mousehid";

// The key a key button or mark name stands for: the number behind "btn_MouseKey_Mark", else
// behind "btn_MouseKey_Click", 0 when there is none; nullopt for a number above 19.
std::optional<int> KeyNumberOf(std::string_view name);

class KeyPageView {
 public:
  // Which controls of a key Highlight changes.
  enum class Parts { kMark, kButton, kBoth };

  // Takes the highlight look from the skin: the selected images of the marks (empty for a
  // missing mark) and the selected text colour of "btn_MouseKey_Click0".
  void CaptureHighlight(CPaintManagerUI& paintManager);
  // Each button of the key map of the record's current profile shows its binding text; nothing
  // while the record holds no such key map.
  void ShowButtonTexts(CPaintManagerUI& paintManager, const MouseConfigRecord& record) const;
  // The key's mark (keys 0..12) and button, when present and visible, get the highlight look and
  // are checked.
  void Highlight(CPaintManagerUI& paintManager, int key, Parts parts = Parts::kBoth) const;
  // After the pointer left the control `leftName`: with the chooser panel shown, the current key
  // stays highlighted and keys 0..12 other than it turn plain (a hidden mark is left alone);
  // without the panel all thirteen turn plain. Then the twin of the control left (its button
  // for a mark, its mark for a button) is checked.
  void Refresh(CPaintManagerUI& paintManager, std::string_view leftName, int currentKey) const;

  std::array<std::string, kKeyMarkCount> keyMarkImages;
  DWORD keySelectedTextColour = 0;

 private:
  void ShowMarkPlain(CPaintManagerUI& paintManager, int key) const;
  void ShowButtonPlain(CPaintManagerUI& paintManager, int key) const;
};

}  // namespace mousecfg
