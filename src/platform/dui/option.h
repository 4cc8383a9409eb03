#pragma once
// Options and check boxes. A click sends "click" first and then toggles: an option of a group
// becomes selected (its mates are deselected silently and only it sends "selectchanged"); an
// ungrouped option or a check box flips and notifies both ways. Setting the state it already has
// sends nothing. An option may name a tab layout page to show while it is selected
// (bindtablayoutname, bindtabindex).
#include "platform/dui/button.h"

namespace mousecfg {

class COptionUI : public CButtonUI {
 public:
  std::string_view GetClass() const override { return "OptionUI"; }
  void* GetInterface(std::string_view name) override;

  bool Activate() override;

  bool IsSelected() const { return selected_; }
  virtual void Selected(bool selected, bool triggerEvent = true);
  const std::string& GetGroup() const override { return group_; }
  void SetGroup(std::string group);

  std::string_view GetSelectedImage() const { return GetImage(Attr::SelectedImage); }
  void SetSelectedImage(std::string_view image) { SetImage(Attr::SelectedImage, image); }
  std::string_view GetSelectedHotImage() const { return GetImage(Attr::SelectedHotImage); }
  void SetSelectedHotImage(std::string_view image) { SetImage(Attr::SelectedHotImage, image); }
  std::string_view GetSelectedPushedImage() const { return GetImage(Attr::SelectedPushedImage); }
  void SetSelectedPushedImage(std::string_view image) { SetImage(Attr::SelectedPushedImage, image); }
  DWORD GetSelectedTextColor() const { return selectedTextColor_; }
  void SetSelectedTextColor(DWORD color);
  DWORD GetSelectedBkColor() const { return selectedBkColor_; }
  void SetSelectedBkColor(DWORD color);

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  // Selected: the selected background colour and images only (hot and pushed variants first).
  void PaintBkColor(IRenderer& renderer) override;
  void PaintStatusImage(IRenderer& renderer) override;
  void PaintForeImage(IRenderer& renderer) override;
  DWORD CurrentTextColor() const override;

 private:
  void ShowBoundTab();

  bool selected_ = false;
  std::string group_;
  DWORD selectedTextColor_ = 0;
  DWORD selectedBkColor_ = 0;
  std::string bindTabLayout_;
  int bindTabIndex_ = -1;
};

class CCheckBoxUI : public COptionUI {
 public:
  std::string_view GetClass() const override { return "CheckBoxUI"; }
  void* GetInterface(std::string_view name) override;
  bool GetCheck() const { return IsSelected(); }
  void SetCheck(bool check, bool triggerEvent = true) { Selected(check, triggerEvent); }
};

}  // namespace mousecfg
