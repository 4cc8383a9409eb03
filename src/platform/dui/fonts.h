#pragma once
// Font records of a skin and the headless text metrics used for layout. Without a renderer a
// text line is as high as the font size, an ASCII character half as wide, any other character as
// wide as the font size. A renderer measuring real glyphs replaces these two functions.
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

}  // namespace mousecfg
