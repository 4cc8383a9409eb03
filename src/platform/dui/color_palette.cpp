/*
 * A hue and saturation picker: x gives hue 0..359 left to right, y gives saturation from 255 at
 * the top to 0 at the bottom, with value fixed at 255. ColorAtPoint and PointOfColor convert
 * between points and colours. PaintStatusImage keeps a pixel field for the current size and rings
 * the selected colour. DoEvent picks colours while the button is held and notifies on each change.
 */
#include "platform/dui/color_palette.h"

#include <algorithm>

#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

void* CColorPaletteUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "ColorPalette") ? this : CControlUI::GetInterface(name);
}

void CColorPaletteUI::SetSelectColor(DWORD color) {
  color_ = color;
  Invalidate();
}

DWORD CColorPaletteUI::ColorAtPoint(POINT pt) const {
  const RECT& r = ItemRect();
  if (r.IsEmpty()) return 0xFF000000;
  // Clamping lets a drag past the edge pick the edge colour.
  const int x = std::clamp(pt.x - r.left, 0, r.Width() - 1);
  const int y = std::clamp(pt.y - r.top, 0, r.Height() - 1);
  const int hue = x * 360 / r.Width();                                 // 0..359
  // With height 1 the divisor stays 1 and the single row has saturation 255.
  const int saturation = 255 - y * 255 / std::max(1, r.Height() - 1);  // 255 at the top
  // HSV with value 255: the largest channel is 255, the smallest 255 - saturation.
  const int low = 255 - saturation;
  const int sector = hue / 60;
  // Rise and fall run between low and 255 across a 60-degree sector; at saturation 255 (low 0) and
  // hue 90, sector 1 gives red 255 - 7650 / 60 = 128, green 255, blue 0.
  const int rise = low + (255 - low) * (hue % 60) / 60;
  const int fall = 255 - (255 - low) * (hue % 60) / 60;
  int red = 0, green = 0, blue = 0;
  switch (sector) {
    case 0:
      red = 255, green = rise, blue = low;
      break;
    case 1:
      red = fall, green = 255, blue = low;
      break;
    case 2:
      red = low, green = 255, blue = rise;
      break;
    case 3:
      red = low, green = fall, blue = 255;
      break;
    case 4:
      red = rise, green = low, blue = 255;
      break;
    // Sector 5 covers hues 300..359.
    default:
      red = 255, green = low, blue = fall;
      break;
  }
  return 0xFF000000u | (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) |
         static_cast<DWORD>(blue);
}

POINT CColorPaletteUI::PointOfColor(DWORD color) const {
  const RECT& r = ItemRect();
  // Alpha is ignored; grey (range 0) gets hue 0. For 0x0080FF: high is blue, hue 240 + 60 * -128 /
  // 255 = 210, saturation 255, so the point is at the top.
  const int red = (color >> 16) & 0xFF, green = (color >> 8) & 0xFF, blue = color & 0xFF;
  const int high = std::max({red, green, blue});
  const int low = std::min({red, green, blue});
  const int range = high - low;
  int hue = 0;
  if (range > 0) {
    if (high == red)
      hue = (360 + 60 * (green - blue) / range) % 360;
    else if (high == green)
      hue = 120 + 60 * (blue - red) / range;
    else
      hue = 240 + 60 * (red - green) / range;
  }
  // Saturation is relative to the largest channel, so brightness is dropped: 0x800000 lands on the
  // same point as pure red.
  const int saturation = high == 0 ? 0 : range * 255 / high;
  return {r.left + hue * r.Width() / 360, r.top + (255 - saturation) * std::max(0, r.Height() - 1) / 255};
}

void CColorPaletteUI::PaintStatusImage(IRenderer& renderer) {
  const RECT& r = ItemRect();
  if (r.IsEmpty()) return;
  const SIZE size{r.Width(), r.Height()};
  // The field depends only on offsets inside the rect, so it is rebuilt only when the size
  // changes, not when the control moves; pixels are stored row by row.
  if (!(fieldSize_ == size)) {
    field_.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        field_[static_cast<size_t>(y) * size.cx + x] = ColorAtPoint({r.left + x, r.top + y});
    fieldSize_ = size;
  }
  renderer.DrawPixels(r, field_, size);
  // A dark ring around a light one reads on every part of the field.
  const POINT at = PointOfColor(color_);
  constexpr int kRing = 5;
  // An 11-pixel black square with a 9-pixel white one inside it.
  renderer.DrawBorder({at.x - kRing, at.y - kRing, at.x + kRing + 1, at.y + kRing + 1}, 1, 0xFF000000);
  renderer.DrawBorder({at.x - kRing + 1, at.y - kRing + 1, at.x + kRing, at.y + kRing}, 1, 0xFFFFFFFF);
}

void CColorPaletteUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEvent::ButtonDown:
      // Capture starts only when enabled, and the fall-through lets the press itself pick a
      // colour.
      captured_ = IsEnabled();
      [[fallthrough]];
    case UiEvent::MouseMove:
      if (captured_) {
        const DWORD picked = ColorAtPoint(event.ptMouse);
        // The notification is sent only when the picked colour differs from the current one.
        if (picked != color_) {
          color_ = picked;
          Invalidate();
          SendNotify(notify::kColorChanged);
        }
      }
      return;
    case UiEvent::ButtonUp:
      captured_ = false;
      return;
    default:
      // Presses, moves and releases never reach CControlUI; every other event does.
      CControlUI::DoEvent(event);
  }
}

}  // namespace mousecfg
