// CControlUI's painting; the other parts of the class are in control.cpp.
#include "platform/dui/attribute_text.h"
#include "platform/dui/control.h"
#include "platform/dui/renderer.h"

namespace mousecfg {

void CControlUI::DoPaint(IRenderer& renderer, const RECT& dirty) {
  // Only the control's own flag is asked, not its ancestors'. A control that misses the dirty area
  // is left alone, and so are all its layers.
  if (!IsOwnVisible() || Intersect(dirty, rect_).IsEmpty()) return;
  // The clip lasts until return, so every layer below stays inside rect_.
  ClipScope clip(renderer, rect_);
  PaintBkColor(renderer);
  PaintBkImage(renderer);
  PaintStatusImage(renderer);
  PaintForeColor(renderer);
  PaintForeImage(renderer);
  PaintText(renderer);
  PaintBorder(renderer);
}

void CControlUI::PaintBkColor(IRenderer& renderer) {
  // Fills the whole rectangle, and only when IsDrawnColor accepts the colour.
  if (IsDrawnColor(bkColor_)) renderer.FillRect(rect_, bkColor_);
}

void CControlUI::PaintBkImage(IRenderer& renderer) { DrawImage(renderer, GetBkImage()); }

void CControlUI::PaintForeColor(IRenderer& renderer) {
  if (IsDrawnColor(foreColor_)) renderer.FillRect(rect_, foreColor_);
}

void CControlUI::PaintForeImage(IRenderer& renderer) { DrawImage(renderer, GetImage(Attr::ForeImage)); }

void CControlUI::PaintBorder(IRenderer& renderer) {
  // Needs both a positive size and an accepted colour: a size of 0 draws nothing whatever the
  // colour.
  if (borderSize_ > 0 && IsDrawnColor(borderColor_)) renderer.DrawBorder(rect_, borderSize_, borderColor_);
}

bool CControlUI::DrawImage(IRenderer& renderer, std::string_view imageText, int frame) const {
  // An empty string, or a spec with no file, returns false before the renderer is reached.
  if (imageText.empty()) return false;
  const ImageSpec image = ParseImageSpec(imageText);
  if (image.file.empty()) return false;
  return renderer.DrawImage(rect_, image, frame);
}

bool CControlUI::DrawImageAt(IRenderer& renderer, std::string_view imageText, const RECT& where) const {
  if (imageText.empty()) return false;
  ImageSpec image = ParseImageSpec(imageText);
  if (image.file.empty()) return false;
  // Makes dest relative to the control's top-left corner: where {110,20,130,40} in a control at
  // left 100, top 10 becomes {10,10,30,30}.
  image.dest = {where.left - rect_.left, where.top - rect_.top, where.right - rect_.left,
                where.bottom - rect_.top};
  return renderer.DrawImage(rect_, image);
}

}  // namespace mousecfg
