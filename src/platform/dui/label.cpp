#include "platform/dui/label.h"

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/text/text.h"

namespace mousecfg {

void* CLabelUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Label") ? this : CControlUI::GetInterface(name);
}

void CLabelUI::SetText(std::string text) {
  CControlUI::SetText(std::move(text));
  if (autoCalcWidth_) NeedParentUpdate();
}

void CLabelUI::SetTextColor(DWORD color) {
  textColor_ = color;
  Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD color) {
  disabledTextColor_ = color;
  Invalidate();
}

void CLabelUI::SetFont(int index) {
  font_ = index;
  NeedParentUpdate();
}

void CLabelUI::SetTextPadding(RECT padding) {
  textPadding_ = padding;
  NeedParentUpdate();
}

void CLabelUI::SetAutoCalcWidth(bool on) {
  autoCalcWidth_ = on;
  NeedParentUpdate();
}

SIZE CLabelUI::EstimateSize(SIZE available) {
  SIZE size{GetFixedWidth(), GetFixedHeight()};
  if (size.cx > 0 && size.cy > 0) return size;
  TFontInfo fallback;
  const TFontInfo* font = GetManager() ? GetManager()->GetFontInfo(font_) : &fallback;
  if (size.cy == 0)
    size.cy = SaturatedInt(int64_t{FontLineHeight(*font)} + 8 + textPadding_.top + textPadding_.bottom);
  if (size.cx == 0 && autoCalcWidth_)
    size.cx =
        SaturatedInt(int64_t{MeasureTextWidth(*font, GetText())} + textPadding_.left + textPadding_.right);
  return size;
}

bool CLabelUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "textcolor")
    SetTextColor(ParseColorAttribute(value));
  else if (name == "disabledtextcolor")
    SetDisabledTextColor(ParseColorAttribute(value));
  else if (name == "font")
    SetFont(ParseIntAttribute(value));
  else if (name == "textpadding")
    SetTextPadding(ParseRectAttribute(value));
  else if (name == "autocalcwidth")
    SetAutoCalcWidth(ParseBoolAttribute(value));
  else
    return CControlUI::ApplyAttribute(name, value);
  return true;
}

void* CTextUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Text") ? this : CLabelUI::GetInterface(name);
}

}  // namespace mousecfg
