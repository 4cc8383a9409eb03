#include "platform/dui/label.h"

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

// The style after one text placement attribute.
UINT TextStyleWith(UINT style, Attr name, std::string_view value) {
  if (name == Attr::Align) {
    const std::string v = AsciiLower(value);
    style &= ~(DT_CENTER | DT_RIGHT);
    if (v.find("center") != std::string::npos) style |= DT_CENTER;
    if (v.find("right") != std::string::npos) style |= DT_RIGHT;
  } else if (name == Attr::VAlign) {
    const std::string v = AsciiLower(value);
    style &= ~(DT_VCENTER | DT_BOTTOM);
    if (v.find("center") != std::string::npos) style |= DT_VCENTER;
    if (v.find("bottom") != std::string::npos) style |= DT_BOTTOM;
  } else if (name == Attr::EndEllipsis) {
    style = ParseBoolAttribute(value) ? style | DT_END_ELLIPSIS : style & ~DT_END_ELLIPSIS;
  } else if (name == Attr::WordBreak) {
    style = ParseBoolAttribute(value) ? (style | DT_WORDBREAK) & ~DT_SINGLELINE
                                      : (style & ~DT_WORDBREAK) | DT_SINGLELINE;
  }
  return style;
}

}  // namespace

CLabelUI::CLabelUI() : textStyle_(DT_VCENTER | DT_SINGLELINE) {}

void CLabelUI::SetTextStyle(UINT style) {
  textStyle_ = style;
  Invalidate();
}

const TFontInfo& CLabelUI::Font() const {
  static TFontInfo fallback;
  return GetManager() ? *GetManager()->GetFontInfo(font_) : fallback;
}

DWORD CLabelUI::CurrentTextColor() const {
  DWORD color = textColor_;
  if (!IsEnabled() && disabledTextColor_) color = disabledTextColor_;
  return color ? color : 0xFF000000;
}

void CLabelUI::PaintText(IRenderer& renderer) {
  const std::string text = DisplayText();
  if (text.empty()) return;
  const DWORD color = CurrentTextColor();
  if (!IsDrawnColor(color)) return;
  renderer.DrawText(Deflate(ItemRect(), textPadding_), text, Font(), color, textStyle_);
}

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

bool CLabelUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::TextColor:
      SetTextColor(ParseColorAttribute(value));
      break;
    case Attr::DisabledTextColor:
      SetDisabledTextColor(ParseColorAttribute(value));
      break;
    case Attr::Font:
      SetFont(ParseIntAttribute(value));
      break;
    case Attr::TextPadding:
      SetTextPadding(ParseRectAttribute(value));
      break;
    case Attr::AutoCalcWidth:
      SetAutoCalcWidth(ParseBoolAttribute(value));
      break;
    case Attr::Align:
    case Attr::VAlign:
    case Attr::EndEllipsis:
    case Attr::WordBreak:
      SetTextStyle(TextStyleWith(textStyle_, name, value));
      break;
    default:
      return CControlUI::ApplyAttribute(name, value);
  }
  return true;
}

void* CTextUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Text") ? this : CLabelUI::GetInterface(name);
}

}  // namespace mousecfg
