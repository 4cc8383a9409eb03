#include "platform/dui/fonts.h"

#include <atomic>

#include "platform/dui/geometry.h"

namespace mousecfg {

namespace {
HeadlessTextMeasurer headless;
std::atomic<ITextMeasurer*> installed{nullptr};
}  // namespace

int HeadlessTextMeasurer::LineHeight(const TFontInfo& font) { return font.size; }

int HeadlessTextMeasurer::TextWidth(const TFontInfo& font, std::string_view utf8) {
  int64_t width = 0;  // a skin's font size may be as large as an int
  for (unsigned char c : utf8) {
    if (c < 0x80)
      width += (int64_t{font.size} + 1) / 2;
    else if ((c & 0xC0) != 0x80)
      width += font.size;  // lead byte of a multi-byte character
  }
  return SaturatedInt(width);
}

void SetTextMeasurer(ITextMeasurer* measurer) { installed = measurer; }

ITextMeasurer& GetTextMeasurer() {
  ITextMeasurer* measurer = installed;
  return measurer ? *measurer : headless;
}

int FontLineHeight(const TFontInfo& font) { return GetTextMeasurer().LineHeight(font); }

int MeasureTextWidth(const TFontInfo& font, std::string_view utf8) {
  return GetTextMeasurer().TextWidth(font, utf8);
}

}  // namespace mousecfg
