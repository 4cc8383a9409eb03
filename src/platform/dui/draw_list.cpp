#include "platform/dui/draw_list.h"

#include <cstdio>

namespace mousecfg {

std::string RectText(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

std::string ColorText(DWORD argb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(argb));
  return text;
}

std::vector<std::string> DrawList::LinesOf(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : lines_)
    if (line.starts_with(prefix)) out.push_back(line);
  return out;
}

void DrawList::FillRect(const RECT& rc, DWORD color) {
  lines_.push_back("fill " + RectText(rc) + " " + ColorText(color));
}

bool DrawList::DrawImage(const RECT& rc, const ImageSpec& image, int frame) {
  lines_.push_back("image " + image.file + " " + RectText(rc) +
                   (frame ? " frame " + std::to_string(frame) : ""));
  return true;
}

void DrawList::DrawText(const RECT& rc, std::string_view utf8, const TFontInfo&, DWORD color, UINT) {
  lines_.push_back("text '" + std::string(utf8) + "' " + RectText(rc) + " " + ColorText(color));
}

void DrawList::DrawPixels(const RECT& rc, std::span<const DWORD>, SIZE size) {
  lines_.push_back("pixels " + RectText(rc) + " " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
}

void DrawList::DrawBorder(const RECT& rc, int size, DWORD color) {
  lines_.push_back("border " + RectText(rc) + " " + std::to_string(size) + " " + ColorText(color));
}

void DrawList::PushClip(const RECT& rc) { lines_.push_back("clip " + RectText(rc)); }

void DrawList::PopClip() { lines_.push_back("unclip"); }

}  // namespace mousecfg
