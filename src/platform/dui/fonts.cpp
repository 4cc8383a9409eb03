#include "platform/dui/fonts.h"

namespace mousecfg {

int FontLineHeight(const TFontInfo& font) { return font.size; }

int MeasureTextWidth(const TFontInfo& font, std::string_view utf8) {
  int width = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80)
      width += (font.size + 1) / 2;
    else if ((c & 0xC0) != 0x80)
      width += font.size;  // lead byte of a multi-byte character
  }
  return width;
}

}  // namespace mousecfg
