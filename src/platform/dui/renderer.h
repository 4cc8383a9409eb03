#pragma once
// The drawing seam of the UI library: controls paint themselves through an IRenderer, which knows
// nothing of controls. The drawn windows (src/platform/render) draw with SDL; tests record the
// calls in a DrawList. A renderer is used on the UI thread only, by whoever paints a window.
#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dui/attribute_text.h"
#include "platform/dui/fonts.h"
#include "platform/dui/geometry.h"
#include "platform/dui/window_messages.h"

namespace mousecfg {

// How text sits in its rectangle (the values of the Win32 DT_ flags).
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

// A colour without alpha (<= 0x00FFFFFF) is "no colour" in a skin: nothing is drawn with it.
inline bool IsDrawnColor(DWORD argb) { return argb > 0x00FFFFFFu; }

// The rectangle both have in common (empty when they do not meet).
inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  // Colours are 0xAARRGGBB and blended by their alpha.
  virtual void FillRect(const RECT& rc, DWORD color) = 0;
  // Draws an image string's image into a control's rectangle rc (its dest, source, corners,
  // tiling, mask and fade as ImageSpec gives them). frame picks a frame of an animation. False
  // when the image could not be drawn (a missing or refused file draws nothing).
  virtual bool DrawImage(const RECT& rc, const ImageSpec& image, int frame = 0) = 0;
  virtual void DrawText(const RECT& rc, std::string_view utf8, const TFontInfo& font, DWORD color,
                        UINT format) = 0;
  // A picture made by the program: size.cx x size.cy pixels of 0xAARRGGBB, row after row,
  // stretched over rc and blended by each pixel's own alpha. Fewer pixels than the size asks for
  // draw nothing.
  virtual void DrawPixels(const RECT& rc, std::span<const DWORD> pixels, SIZE size) = 0;
  // A frame of size pixels inside rc.
  virtual void DrawBorder(const RECT& rc, int size, DWORD color) = 0;
  // Everything drawn until the matching PopClip stays inside rc and every clip pushed before.
  virtual void PushClip(const RECT& rc) = 0;
  virtual void PopClip() = 0;
  // The display time of each frame of an animated image, in milliseconds; empty for a still
  // image or one that cannot be read.
  virtual std::vector<int> AnimationDelays(const ImageSpec& image) { return {}; }
};

// Pushes a clip for the lifetime of the object.
class ClipScope {
 public:
  ClipScope(IRenderer& renderer, const RECT& rc) : renderer_(renderer) { renderer_.PushClip(rc); }
  ~ClipScope() { renderer_.PopClip(); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  IRenderer& renderer_;
};

}  // namespace mousecfg
