/*
 * Draws the key page's highlighted and plain looks on key buttons and picture marks, and reads key
 * numbers from control names. CaptureHighlight must run after each layout load so that Highlight
 * has the skin's selected images and colour to copy; plain looks are copied from the twin controls
 * instead. Refresh ties these together after the pointer leaves a control. It turns keys 0..12
 * plain or highlighted, depending on whether the chooser panel is shown, and then checks the twin
 * of the control that was left.
 */
#include "pages/mouse/key_page_view.h"

#include "platform/dui/option.h"

namespace mousecfg {
namespace {

constexpr int kLastKey = kMaxKeys - 1;
constexpr const char* kTwinButtonPrefix = "btn_MouseKey2_Click";
constexpr const char* kTwinMarkPrefix = "btn_MouseKey2_Mark";

// The decimal number right behind prefix in name: 0 without digits, nullopt when name does not
// hold prefix or the number is above 19.
std::optional<int> NumberBehind(std::string_view name, std::string_view prefix) {
  // find matches the prefix anywhere in the name, not only at its start.
  const size_t at = name.find(prefix);
  if (at == std::string_view::npos) return std::nullopt;
  int value = 0;
  // Digits are read up to the first non-digit, so "btn_MouseKey_Click7" gives 7 and a bare
  // "btn_MouseKey_Click" gives 0. The name is rejected as soon as the running value passes
  // kLastKey, which also keeps a long run of digits from overflowing.
  for (size_t i = at + prefix.size(); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    value = value * 10 + (name[i] - '0');
    if (value > kLastKey) return std::nullopt;
  }
  return value;
}

bool HoldsPrefix(std::string_view name, std::string_view prefix) {
  return name.find(prefix) != std::string_view::npos;
}

COptionUI* Option(CPaintManagerUI& paintManager, const std::string& prefix, int key) {
  return dynamic_cast<COptionUI*>(paintManager.FindControl(prefix + std::to_string(key)));
}

// A present control whose own visibility (not its page's) is on.
COptionUI* ShownOption(CPaintManagerUI& paintManager, const std::string& prefix, int key) {
  COptionUI* option = Option(paintManager, prefix, key);
  return option && option->IsOwnVisible() ? option : nullptr;
}

void SetMarkLook(COptionUI& mark, std::string_view image) {
  mark.SetSelectedImage(image);
  mark.SetPushedImage(image);
  mark.SetHotImage(image);
}

void SetButtonLook(COptionUI& button, DWORD colour) {
  button.SetSelectedTextColor(colour);
  button.SetHotTextColor(colour);
  button.SetPushedTextColor(colour);
}

}  // namespace

std::optional<int> KeyNumberOf(std::string_view name) {
  if (HoldsPrefix(name, kKeyMarkPrefix)) return NumberBehind(name, kKeyMarkPrefix);
  if (HoldsPrefix(name, kKeyButtonPrefix)) return NumberBehind(name, kKeyButtonPrefix);
  // A name that holds neither prefix counts as key 0, not nullopt; the mark prefix is tested
  // first.
  return 0;
}

void KeyPageView::CaptureHighlight(CPaintManagerUI& paintManager) {
  for (int n = 0; n < kKeyMarkCount; ++n) {
    const COptionUI* mark = Option(paintManager, kKeyMarkPrefix, n);
    keyMarkImages[n] = mark ? mark->GetSelectedImage() : std::string();
  }
  const COptionUI* first = Option(paintManager, kKeyButtonPrefix, 0);
  // With button 0 missing, the highlight text colour is 0.
  keySelectedTextColour = first ? first->GetSelectedTextColor() : 0;
}

void KeyPageView::ShowButtonTexts(CPaintManagerUI& paintManager, const MouseConfigRecord& record) const {
  // Only the low two bits of the profile index choose the map, so profile 5 uses map 1; the size
  // check covers records that hold fewer maps.
  const size_t map = static_cast<size_t>(record.curporfile & 3);
  if (map >= record.keyMaps.size()) return;
  for (const auto& [name, entry] : record.keyMaps[map])
    if (CControlUI* button = paintManager.FindControl(name)) button->SetText(entry.text);
}

void KeyPageView::Highlight(CPaintManagerUI& paintManager, int key, Parts parts) const {
  if (key < 0 || key > kLastKey) return;
  // Only keys below kKeyMarkCount have marks, so for higher keys only the button can change.
  // kButton skips the mark and kMark skips the button.
  if (parts != Parts::kButton && key < kKeyMarkCount) {
    if (COptionUI* mark = ShownOption(paintManager, kKeyMarkPrefix, key)) {
      SetMarkLook(*mark, keyMarkImages[key]);
      // The second argument false checks the option without a notification.
      mark->Selected(true, false);
    }
  }
  if (parts != Parts::kMark) {
    if (COptionUI* button = ShownOption(paintManager, kKeyButtonPrefix, key)) {
      SetButtonLook(*button, keySelectedTextColour);
      button->Selected(true, false);
    }
  }
}

void KeyPageView::ShowMarkPlain(CPaintManagerUI& paintManager, int key) const {
  COptionUI* mark = Option(paintManager, kKeyMarkPrefix, key);
  if (!mark) return;
  if (const COptionUI* twin = Option(paintManager, kTwinMarkPrefix, key))
    SetMarkLook(*mark, twin->GetSelectedImage());
  mark->Selected(false, false);
}

void KeyPageView::ShowButtonPlain(CPaintManagerUI& paintManager, int key) const {
  COptionUI* button = ShownOption(paintManager, kKeyButtonPrefix, key);
  if (!button) return;
  if (const COptionUI* twin = Option(paintManager, kTwinButtonPrefix, key))
    SetButtonLook(*button, twin->GetSelectedTextColor());
  button->Selected(false, false);
}

void KeyPageView::Refresh(CPaintManagerUI& paintManager, std::string_view leftName, int currentKey) const {
  const CControlUI* panel = paintManager.FindControl(kKeySelPanel);
  // The panel's own visibility decides the mode, whichever tab page is on screen.
  const bool panelShown = panel && panel->IsOwnVisible();
  for (int n = 0; n < kKeyMarkCount; ++n) {
    const COptionUI* mark = Option(paintManager, kKeyMarkPrefix, n);
    // With the panel shown, hidden marks are left alone; without it, every present mark, hidden or
    // not, turns plain.
    if (!mark || (panelShown && !mark->IsOwnVisible())) continue;
    if (panelShown && n == currentKey)
      Highlight(paintManager, n, Parts::kMark);
    else
      ShowMarkPlain(paintManager, n);
  }
  // Only the first kKeyMarkCount buttons are reset, the same count as the marks; buttons with
  // higher numbers keep their look.
  for (int n = 0; n < kKeyMarkCount; ++n) {
    if (panelShown && n == currentKey)
      Highlight(paintManager, n, Parts::kButton);
    else
      ShowButtonPlain(paintManager, n);
  }
  const bool leftMark = HoldsPrefix(leftName, kKeyMarkPrefix);
  if (!leftMark && !HoldsPrefix(leftName, kKeyButtonPrefix)) return;
  const std::optional<int> key = KeyNumberOf(leftName);
  if (!key) return;
  // The twin is checked after the plain pass so that it stays checked. Leaving
  // "btn_MouseKey_Mark4" checks button 4, and leaving "btn_MouseKey_Click4" checks mark 4, when
  // that twin is visible.
  if (COptionUI* twin = ShownOption(paintManager, leftMark ? kKeyButtonPrefix : kKeyMarkPrefix, *key))
    twin->Selected(true, false);
}

}  // namespace mousecfg
