#pragma once
// A renderer that draws nothing and records every call as one line of text, for tests that look
// at what a control tree paints and in which order. Owned by the test; UI thread.
#include <string>
#include <vector>

#include "platform/dui/renderer.h"

namespace mousecfg {

class DrawList : public IRenderer {
 public:
  // Lines read "fill l,t,r,b #AARRGGBB", "image FILE l,t,r,b", "text 'TEXT' l,t,r,b #AARRGGBB",
  // "pixels l,t,r,b WxH", "border l,t,r,b SIZE #AARRGGBB", "clip l,t,r,b" and "unclip".
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // Lines that start with prefix ("image", "fill", ...), in order.
  std::vector<std::string> LinesOf(std::string_view prefix) const;

  void FillRect(const RECT& rc, DWORD color) override;
  bool DrawImage(const RECT& rc, const ImageSpec& image, int frame = 0) override;
  void DrawText(const RECT& rc, std::string_view utf8, const TFontInfo& font, DWORD color,
                UINT format) override;
  void DrawPixels(const RECT& rc, std::span<const DWORD> pixels, SIZE size) override;
  void DrawBorder(const RECT& rc, int size, DWORD color) override;
  void PushClip(const RECT& rc) override;
  void PopClip() override;

 private:
  std::vector<std::string> lines_;
};

std::string RectText(const RECT& rc);
std::string ColorText(DWORD argb);

}  // namespace mousecfg
