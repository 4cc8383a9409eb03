#include "platform/dui/gif_anim.h"

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {
constexpr UINT kFrameTimer = 1;
}

void* CGifAnimUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "GifAnim") ? this : CControlUI::GetInterface(name);
}

void CGifAnimUI::PaintBkImage(IRenderer& renderer) {
  const std::string_view image = GetBkImage();
  if (image != delaysOf_) {
    delaysOf_ = image;
    delays_ = image.empty() ? std::vector<int>{} : renderer.AnimationDelays(ParseImageSpec(image));
    frame_ = 0;
  }
  paintedSinceTick_ = true;
  if (delays_.size() > 1 && !playing_ && GetManager())
    playing_ = GetManager()->SetTimer(this, kFrameTimer, static_cast<UINT>(delays_[frame_]));
  DrawImage(renderer, image, frame_);
}

void CGifAnimUI::DoEvent(TEventUI& event) {
  if (event.Type != UiEvent::Timer || event.wParam != kFrameTimer) {
    CControlUI::DoEvent(event);
    return;
  }
  if (!paintedSinceTick_ || !IsVisible() || delays_.size() < 2) {
    // Off the screen: stop until the next paint starts it again.
    if (GetManager()) GetManager()->KillTimer(this, kFrameTimer);
    playing_ = false;
    return;
  }
  paintedSinceTick_ = false;
  frame_ = (frame_ + 1) % static_cast<int>(delays_.size());
  if (GetManager()) GetManager()->SetTimer(this, kFrameTimer, static_cast<UINT>(delays_[frame_]));
  Invalidate();
}

}  // namespace mousecfg
