#pragma once
// Text with real glyphs: the skin's fonts found through fontconfig (a Chinese face name such as
// 微软雅黑 or SimSun asks for a Chinese face), each run of characters set in the first face that has
// its glyphs (the skin's, then a Chinese, a Thai and a Latin face), right-to-left runs put in
// display order by fribidi. Measures for layout (ITextMeasurer) and draws into SDL surfaces.
// Owned by whoever draws (DrawnUi, the screenshot tool); UI thread only. Needs TTF_Init first.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/dui/fonts.h"
#include "platform/dui/geometry.h"

struct _TTF_Font;
struct SDL_Surface;

namespace mousecfg {

class TextEngine final : public ITextMeasurer {
 public:
  TextEngine();
  ~TextEngine() override;
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  int LineHeight(const TFontInfo& font) override;
  int TextWidth(const TFontInfo& font, std::string_view utf8) override;

  // The font file that sets character c of a text in font (empty when no face has it).
  std::string FaceFileFor(const TFontInfo& font, char32_t c);

  // One line drawn in display order, opaque colour with anti-aliased edges; null for empty text.
  // The caller frees the surface.
  SDL_Surface* RenderLine(const TFontInfo& font, std::string_view utf8, std::uint32_t argb);

  // The lines a text breaks into at width (spaces, else anywhere in a word too long for a line).
  std::vector<std::string> WrapLines(const TFontInfo& font, std::string_view utf8, int width);
  // The text cut to fit width with "..." at its end (the text itself when it fits).
  std::string Ellipsize(const TFontInfo& font, std::string_view utf8, int width);

 private:
  struct Run {
    _TTF_Font* face;
    std::string utf8;
  };
  // The faces to try for font, in order.
  const std::vector<std::string>& FallbackFiles(const TFontInfo& font);
  _TTF_Font* Open(const std::string& file, const TFontInfo& font);
  // The text in display order, cut where the face changes.
  std::vector<Run> Runs(const TFontInfo& font, std::string_view utf8);

  using FontKey = std::tuple<std::string, int, bool, bool, bool>;
  std::map<FontKey, _TTF_Font*> open_;
  std::map<std::string, std::vector<std::string>> fallbacks_;  // by face name
  std::vector<std::string> sharedFallbacks_;                   // Chinese, Thai, Latin
};

// Whether a face name from a skin names a Chinese face (any non-ASCII name, or a known one).
bool IsChineseFaceName(std::string_view name);

}  // namespace mousecfg
