#pragma once
// A clickable label: pressed on button-down, "click" on button-up over it (or Space / Enter while
// it has the focus). State images: normal, hot, pushed, focused, disabled.
#include "platform/dui/label.h"

namespace mousecfg {

class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  std::string_view GetClass() const override { return "ButtonUI"; }
  void* GetInterface(std::string_view name) override;

  bool Activate() override;
  void DoEvent(TEventUI& event) override;

  std::string_view GetNormalImage() const { return GetImage(Attr::NormalImage); }
  void SetNormalImage(std::string_view image) { SetImage(Attr::NormalImage, image); }
  std::string_view GetHotImage() const { return GetImage(Attr::HotImage); }
  void SetHotImage(std::string_view image) { SetImage(Attr::HotImage, image); }
  std::string_view GetPushedImage() const { return GetImage(Attr::PushedImage); }
  void SetPushedImage(std::string_view image) { SetImage(Attr::PushedImage, image); }
  DWORD GetHotTextColor() const { return hotTextColor_; }
  void SetHotTextColor(DWORD color);
  DWORD GetPushedTextColor() const { return pushedTextColor_; }
  void SetPushedTextColor(DWORD color);

  bool IsPushed() const { return pushed_; }
  bool IsHot() const { return hot_; }

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  // disabled > pushed > hot > focused > normal; a state without an image shows the normal one.
  void PaintStatusImage(IRenderer& renderer) override;
  void PaintForeImage(IRenderer& renderer) override;
  DWORD CurrentTextColor() const override;

 private:
  DWORD hotTextColor_ = 0;
  DWORD pushedTextColor_ = 0;
  bool captured_ = false;
  bool pushed_ = false;
  bool hot_ = false;
};

// The state image attributes of buttons (and of combos, which show the same states).
bool IsStateImageAttribute(Attr name);

}  // namespace mousecfg
