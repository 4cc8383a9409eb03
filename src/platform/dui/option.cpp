/*
 * Options and check boxes built on the button control: a selection flag that repaints when it
 * changes, one selected member per group enforced through the manager's group lookup, an optional
 * tab page shown on selection, and painting that swaps in the selected colour and images. Selected
 * is the single path that changes the flag, used by activation, skin attributes and callers alike.
 */
#include "platform/dui/option.h"

#include "platform/dui/attribute_text.h"
#include "platform/dui/layouts.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

void* COptionUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Option") ? this : CButtonUI::GetInterface(name);
}

// Runs only when the base activation succeeds; a grouped option can only be turned on this way,
// while an ungrouped one toggles.
bool COptionUI::Activate() {
  if (!CButtonUI::Activate()) return false;
  Selected(group_.empty() ? !selected_ : true);
  return true;
}

void COptionUI::Selected(bool selected, bool triggerEvent) {
  if (selected_ == selected) return;
  selected_ = selected;
  Invalidate();
  // The flag is set and repainted before the manager check, so an option not yet attached changes
  // state without touching mates, tabs or notifiers.
  CPaintManagerUI* manager = GetManager();
  if (!manager) return;
  // Mates get the caller's triggerEvent, but a grouped option that becomes unselected never
  // notifies, so only this one reports; their own Selected(false) does not walk the group again.
  if (selected && !group_.empty()) {
    for (CControlUI* mate : manager->GetOptionGroup(group_))
      if (auto* option = dynamic_cast<COptionUI*>(mate); option && option != this)
        option->Selected(false, triggerEvent);
  }
  if (selected) ShowBoundTab();
  // Grouped options report only becoming selected; ungrouped ones report both ways, with wParam 1
  // or 0.
  if (triggerEvent && (group_.empty() || selected)) SendNotify(notify::kSelectChanged, selected ? 1 : 0);
}

void COptionUI::ShowBoundTab() {
  // Reached only from Selected after its manager check, so GetManager is not null here; an empty
  // name or negative index turns the binding off.
  if (bindTabLayout_.empty() || bindTabIndex_ < 0) return;
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(GetManager()->FindControl(bindTabLayout_)))
    tab->SelectItem(bindTabIndex_);
}

void COptionUI::SetGroup(std::string group) {
  group_ = std::move(group);
  // A group keeps at most one selected member: joining it selected deselects the others.
  if (selected_ && !group_.empty() && GetManager()) {
    for (CControlUI* mate : GetManager()->GetOptionGroup(group_))
      if (auto* option = dynamic_cast<COptionUI*>(mate); option && option != this)
        option->Selected(false, false);
  }
}

void COptionUI::SetSelectedTextColor(DWORD color) {
  selectedTextColor_ = color;
  Invalidate();
}

void COptionUI::SetSelectedBkColor(DWORD color) {
  selectedBkColor_ = color;
  Invalidate();
}

bool COptionUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::Group:
      SetGroup(std::string(value));
      break;
    case Attr::Selected:
      Selected(ParseBoolAttribute(value), false);
      break;
    case Attr::SelectedImage:
    case Attr::SelectedHotImage:
    case Attr::SelectedPushedImage:
    case Attr::SelectedForeImage:
      SetImage(name, value);
      break;
    case Attr::SelectedTextColor:
      SetSelectedTextColor(ParseColorAttribute(value));
      break;
    case Attr::SelectedBkColor:
      SetSelectedBkColor(ParseColorAttribute(value));
      break;
    case Attr::BindTabLayoutName:
      bindTabLayout_ = std::string(value);
      break;
    case Attr::BindTabIndex:
      bindTabIndex_ = ParseIntAttribute(value);
      break;
    default:
      return CButtonUI::ApplyAttribute(name, value);
  }
  return true;
}

void COptionUI::PaintBkColor(IRenderer& renderer) {
  if (selected_ && IsDrawnColor(selectedBkColor_))
    renderer.FillRect(ItemRect(), selectedBkColor_);
  else
    CButtonUI::PaintBkColor(renderer);
}

void COptionUI::PaintStatusImage(IRenderer& renderer) {
  std::string_view image;
  // A selected, enabled option prefers its pushed image, then its hot one, then the plain selected
  // image; a disabled selected option uses only the plain one, and an empty choice falls back to
  // the button's status image.
  if (selected_ && IsEnabled() && IsPushed() && !GetSelectedPushedImage().empty())
    image = GetSelectedPushedImage();
  else if (selected_ && IsEnabled() && IsHot() && !GetSelectedHotImage().empty())
    image = GetSelectedHotImage();
  else if (selected_)
    image = GetSelectedImage();
  if (!image.empty())
    DrawImage(renderer, image);
  else
    CButtonUI::PaintStatusImage(renderer);
}

void COptionUI::PaintForeImage(IRenderer& renderer) {
  if (selected_ && !GetImage(Attr::SelectedForeImage).empty())
    DrawImage(renderer, GetImage(Attr::SelectedForeImage));
  else
    CButtonUI::PaintForeImage(renderer);
}

DWORD COptionUI::CurrentTextColor() const {
  // Zero counts as no selected text colour and falls back to the button's colour.
  if (selected_ && IsEnabled() && selectedTextColor_) return selectedTextColor_;
  return CButtonUI::CurrentTextColor();
}

void* CCheckBoxUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "CheckBox") ? this : COptionUI::GetInterface(name);
}

}  // namespace mousecfg
