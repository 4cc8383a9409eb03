#pragma once
// A colour field: hue runs left to right, saturation top (full) to bottom (none), at full
// brightness. A press or drag picks the colour under the mouse and sends "colorchanged";
// SetSelectColor sets it silently.
#include "platform/dui/control.h"

namespace mousecfg {

class CColorPaletteUI : public CControlUI {
 public:
  std::string_view GetClass() const override { return "ColorPaletteUI"; }
  void* GetInterface(std::string_view name) override;

  DWORD GetSelectColor() const { return color_; }
  void SetSelectColor(DWORD color);
  // Opaque colour shown at a point of the field.
  DWORD ColorAtPoint(POINT pt) const;

  void DoEvent(TEventUI& event) override;

 private:
  DWORD color_ = 0xFF000000;
  bool captured_ = false;
};

}  // namespace mousecfg
