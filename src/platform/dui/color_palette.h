#pragma once
// A colour field: hue runs left to right, saturation top (full) to bottom (none), at full
// brightness. A press or drag picks the colour under the mouse and sends "colorchanged";
// SetSelectColor sets it silently. The selected colour is marked where its hue and saturation lie.
#include <vector>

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
  // Where the field shows the colour's hue and saturation (its brightness aside).
  POINT PointOfColor(DWORD color) const;

  void DoEvent(TEventUI& event) override;

 protected:
  void PaintStatusImage(IRenderer& renderer) override;

 private:
  // The field's pixels, made again only when its size changes.
  std::vector<DWORD> field_;
  SIZE fieldSize_;
  DWORD color_ = 0xFF000000;
  bool captured_ = false;
};

}  // namespace mousecfg
