#pragma once
// Font records of a skin and the text metrics used for layout. The headless metrics (the default):
// a text line is as high as the font size, an ASCII character half as wide, any other character
// as wide as the font size. The drawn windows install a measurer of real glyphs instead.
#include <string>
#include <string_view>

namespace mousecfg {

struct TFontInfo {
  std::string name;  // face name
  int size = 12;     // pixels
  bool bold = false;
  bool underline = false;
  bool italic = false;
  int builds = 1;  // how often the font was (re)built
};

int FontLineHeight(const TFontInfo& font);
int MeasureTextWidth(const TFontInfo& font, std::string_view utf8);

// What FontLineHeight and MeasureTextWidth ask. Used on the UI thread.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual int LineHeight(const TFontInfo& font) = 0;
  virtual int TextWidth(const TFontInfo& font, std::string_view utf8) = 0;
};

// The headless metrics.
class HeadlessTextMeasurer final : public ITextMeasurer {
 public:
  int LineHeight(const TFontInfo& font) override;
  int TextWidth(const TFontInfo& font, std::string_view utf8) override;
};

// Process-wide; null brings the headless metrics back. The caller keeps the measurer alive while
// it is installed and lays windows out again after a change.
void SetTextMeasurer(ITextMeasurer* measurer);
ITextMeasurer& GetTextMeasurer();

}  // namespace mousecfg
