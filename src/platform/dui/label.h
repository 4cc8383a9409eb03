#pragma once
// Text controls. Without a fixed height a label is as high as its font's line plus 8 pixels and
// its text padding; with autocalcwidth it is as wide as its text. Its text is placed by align,
// valign, endellipsis and wordbreak (one line, vertically centred, by default).
#include "platform/dui/control.h"
#include "platform/dui/fonts.h"

namespace mousecfg {

class CLabelUI : public CControlUI {
 public:
  CLabelUI();
  std::string_view GetClass() const override { return "LabelUI"; }
  void* GetInterface(std::string_view name) override;

  void SetText(std::string text) override;
  DWORD GetTextColor() const { return textColor_; }
  void SetTextColor(DWORD color);
  DWORD GetDisabledTextColor() const { return disabledTextColor_; }
  void SetDisabledTextColor(DWORD color);
  int GetFont() const { return font_; }
  void SetFont(int index);
  const RECT& GetTextPadding() const { return textPadding_; }
  void SetTextPadding(RECT padding);
  bool GetAutoCalcWidth() const { return autoCalcWidth_; }
  void SetAutoCalcWidth(bool on);
  // DT_ flags (renderer.h).
  UINT GetTextStyle() const { return textStyle_; }
  void SetTextStyle(UINT style);

  SIZE EstimateSize(SIZE available) override;

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  void PaintText(IRenderer& renderer) override;
  // The colour the text is drawn in now (disabled, else the normal one; black when unset).
  virtual DWORD CurrentTextColor() const;
  // The text as drawn (an edit in password mode hides it).
  virtual std::string DisplayText() const { return GetText(); }
  const TFontInfo& Font() const;

 private:
  DWORD textColor_ = 0;
  DWORD disabledTextColor_ = 0;
  int font_ = -1;
  RECT textPadding_;
  bool autoCalcWidth_ = false;
  UINT textStyle_;
};

class CTextUI : public CLabelUI {
 public:
  std::string_view GetClass() const override { return "TextUI"; }
  void* GetInterface(std::string_view name) override;
};

}  // namespace mousecfg
