/*
 * Lays out and renders text with SDL_ttf, choosing faces through fontconfig. Each font gets an
 * ordered list of files: its own match first, then shared fallbacks matched for Chinese, for Thai
 * and for DejaVu Sans. Each character is drawn with the first file that has its glyph. Text is put
 * into display order with FriBidi, split into runs of the same face, and the runs are rendered
 * side by side into one surface. Fallback lists and opened faces are cached for the engine's life,
 * and UseFontconfig in the constructor is paired with ReleaseFontconfig in the destructor.
 */
#include "platform/render/text_engine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <fribidi/fribidi.h>

#include <algorithm>
#include <iostream>

#include "platform/dui/utf32.h"
#include "platform/sys/fontconfig_use.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

void AppendUtf8(std::string& out, char32_t c) { out += Utf32ToUtf8(std::u32string_view(&c, 1)); }

// The file fontconfig picks for a family (empty: its default) and a language (empty: any).
std::string MatchFile(const std::string& family, const char* lang, bool bold, bool italic) {
  // The weight and slant are requested, and both substitution steps run before FcFontMatch. The
  // result is empty when fontconfig matches nothing.
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  // The path points into the match, so it is copied before the match is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

// Pixel sizes are clamped to 1..512, so a size of 0 opens at 1.
int PixelSize(const TFontInfo& font) { return std::clamp(font.size, 1, 512); }

}  // namespace

// Any non-ASCII byte counts as a Chinese face name; otherwise the lower-cased name is looked up in
// the list, so "SimSun" matches.
bool IsChineseFaceName(std::string_view name) {
  for (unsigned char c : name)
    if (c >= 0x80) return true;
  static constexpr std::string_view kNames[] = {"simsun", "nsimsun",  "simhei",  "microsoft yahei",
                                                "kaiti",  "fangsong", "mingliu", "pmingliu"};
  const std::string lower = AsciiLower(name);
  return std::find(std::begin(kNames), std::end(kNames), lower) != std::end(kNames);
}

TextEngine::TextEngine() {
  UseFontconfig();
  // The shared fallbacks are kept in the order Chinese, Thai, DejaVu Sans; ones fontconfig cannot
  // match are left out.
  for (const char* lang : {"zh-cn", "th"}) {
    const std::string file = MatchFile("", lang, false, false);
    if (!file.empty()) sharedFallbacks_.push_back(file);
  }
  const std::string latin = MatchFile("DejaVu Sans", nullptr, false, false);
  if (!latin.empty()) sharedFallbacks_.push_back(latin);
}

TextEngine::~TextEngine() {
  for (auto& [key, face] : open_)
    if (face) TTF_CloseFont(face);
  ReleaseFontconfig();
}

const std::vector<std::string>& TextEngine::FallbackFiles(const TFontInfo& font) {
  // The key holds the name and the bold and italic flags, for example "Arial|b|i"; the size is
  // left out because the chosen files do not depend on it.
  const std::string key = font.name + (font.bold ? "|b" : "") + (font.italic ? "|i" : "");
  auto it = fallbacks_.find(key);
  if (it != fallbacks_.end()) return it->second;
  std::vector<std::string> files;
  const std::string own =
      MatchFile(font.name, IsChineseFaceName(font.name) ? "zh-cn" : nullptr, font.bold, font.italic);
  if (!own.empty()) files.push_back(own);
  // The shared fallbacks follow the font's own file, and any file already in the list is skipped.
  for (const std::string& file : sharedFallbacks_)
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  return fallbacks_.emplace(key, std::move(files)).first->second;
}

_TTF_Font* TextEngine::Open(const std::string& file, const TFontInfo& font) {
  // Faces are cached per file, pixel size and style flags, because a TTF_Font is opened at one
  // size and carries one style.
  const FontKey key{file, PixelSize(font), font.bold, font.italic, font.underline};
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* face = TTF_OpenFont(file.c_str(), PixelSize(font));
  if (!face) {
    std::clog << "font " << file << " not opened: " << TTF_GetError() << '\n';
  } else {
    // Bold and italic come from the face fontconfig chose; synthesise what it lacks.
    int style = font.underline ? TTF_STYLE_UNDERLINE : 0;
    // Bold is synthesised only when the face neither reports a bold style nor has "Bold" in its
    // style name; italic is never synthesised.
    if (font.bold && !(TTF_GetFontStyle(face) & TTF_STYLE_BOLD) &&
        std::string(TTF_FontFaceStyleName(face) ? TTF_FontFaceStyleName(face) : "").find("Bold") ==
            std::string::npos)
      style |= TTF_STYLE_BOLD;
    TTF_SetFontStyle(face, style);
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
  }
  // A failed open is cached as null too, so the file is not retried and is logged once.
  open_[key] = face;
  return face;
}

std::string TextEngine::FaceFileFor(const TFontInfo& font, char32_t c) {
  for (const std::string& file : FallbackFiles(font))
    if (TTF_Font* face = Open(file, font); face && TTF_GlyphIsProvided32(face, c)) return file;
  return {};
}

std::vector<TextEngine::Run> TextEngine::Runs(const TFontInfo& font, std::string_view utf8) {
  std::u32string logical = Utf8ToUtf32(utf8);
  // Line breaks and tabs are removed because the result is drawn as a single line.
  std::erase_if(logical, [](char32_t c) { return c == '\r' || c == '\n' || c == '\t'; });
  std::vector<Run> runs;
  if (logical.empty()) return runs;
  std::u32string visual(logical.size(), 0);
  // FRIBIDI_PAR_ON lets the text decide the paragraph direction; when the reordering fails, the
  // logical order is used.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  const bool ok = fribidi_log2vis(reinterpret_cast<const FriBidiChar*>(logical.data()),
                                  static_cast<FriBidiStrIndex>(logical.size()), &direction,
                                  reinterpret_cast<FriBidiChar*>(visual.data()), nullptr, nullptr, nullptr);
  if (!ok) visual = logical;
  const std::vector<std::string>& files = FallbackFiles(font);
  TTF_Font* first = files.empty() ? nullptr : Open(files.front(), font);
  for (char32_t c : visual) {
    TTF_Font* chosen = nullptr;
    for (const std::string& file : files) {
      TTF_Font* face = Open(file, font);
      if (face && TTF_GlyphIsProvided32(face, c)) {
        chosen = face;
        break;
      }
    }
    if (!chosen) chosen = first;  // it draws its missing-glyph box
    // A character with no face at all is dropped.
    if (!chosen) continue;
    // Neighbouring characters with the same face share a run. If the first file lacks 中 but a
    // later one has it, "ab中c" gives three runs: "ab", "中", "c".
    if (runs.empty() || runs.back().face != chosen) runs.push_back({chosen, {}});
    AppendUtf8(runs.back().utf8, c);
  }
  return runs;
}

int TextEngine::LineHeight(const TFontInfo& font) {
  const std::vector<std::string>& files = FallbackFiles(font);
  TTF_Font* face = files.empty() ? nullptr : Open(files.front(), font);
  // Without any face, the line height is the clamped pixel size.
  return face ? TTF_FontHeight(face) : PixelSize(font);
}

int TextEngine::TextWidth(const TFontInfo& font, std::string_view utf8) {
  int width = 0;
  for (const Run& run : Runs(font, utf8)) {
    int w = 0, h = 0;
    // The width is the sum of the run widths; a run that cannot be measured adds nothing.
    if (TTF_SizeUTF8(run.face, run.utf8.c_str(), &w, &h) == 0) width += w;
  }
  return width;
}

SDL_Surface* TextEngine::RenderLine(const TFontInfo& font, std::string_view utf8, std::uint32_t argb) {
  const std::vector<Run> runs = Runs(font, utf8);
  if (runs.empty()) return nullptr;
  // Glyphs are rendered opaque whatever the alpha in argb; the caller applies transparency when
  // drawing.
  const SDL_Color color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                        static_cast<Uint8>(argb), 255};
  std::vector<SDL_Surface*> pieces;
  int width = 0;
  // The line is at least the font's line height, and every run is placed at y 0.
  int height = LineHeight(font);
  for (const Run& run : runs) {
    SDL_Surface* piece = TTF_RenderUTF8_Blended(run.face, run.utf8.c_str(), color);
    if (!piece) continue;
    width += piece->w;
    height = std::max(height, piece->h);
    pieces.push_back(piece);
  }
  SDL_Surface* line =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  int x = 0;
  for (SDL_Surface* piece : pieces) {
    if (line) {
      // With no blending, the blit copies each piece's alpha into the empty line surface instead
      // of blending it, so the translucent antialiased edges are kept.
      SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, 0, piece->w, piece->h};
      SDL_BlitSurface(piece, nullptr, line, &at);
    }
    x += piece->w;
    // Every piece is freed even when the line surface could not be made; in that case the result
    // is null.
    SDL_FreeSurface(piece);
  }
  return line;
}

// Wraps greedily, measuring the whole current line after each character, and breaks at its last
// space or else just before the character that overflowed.
std::vector<std::string> TextEngine::WrapLines(const TFontInfo& font, std::string_view utf8, int width) {
  std::vector<std::string> lines;
  const std::u32string text = Utf8ToUtf32(utf8);
  std::u32string line;
  size_t lastSpace = std::u32string::npos;
  for (char32_t c : text) {
    if (c == '\n') {
      lines.push_back(Utf32ToUtf8(line));
      line.clear();
      lastSpace = std::u32string::npos;
      continue;
    }
    line.push_back(c);
    if (c == ' ') lastSpace = line.size() - 1;
    // The size check keeps a single character that is wider than the limit on its own line instead
    // of splitting it off again.
    if (line.size() > 1 && TextWidth(font, Utf32ToUtf8(line)) > width) {
      if (lastSpace != std::u32string::npos && lastSpace > 0) {
        // The space at the break is dropped. If "hello w" is too wide, "hello" is pushed and "w"
        // is kept.
        lines.push_back(Utf32ToUtf8(line.substr(0, lastSpace)));
        line.erase(0, lastSpace + 1);
      } else {
        lines.push_back(Utf32ToUtf8(line.substr(0, line.size() - 1)));
        line.erase(0, line.size() - 1);
      }
      // The last space is searched for again in the text carried over to the next line.
      lastSpace = line.find_last_of(U' ');
    }
  }
  // An empty input still yields one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(Utf32ToUtf8(line));
  return lines;
}

std::string TextEngine::Ellipsize(const TFontInfo& font, std::string_view utf8, int width) {
  // Characters are dropped from the end until the text plus "..." fits; when nothing fits, "..."
  // alone is returned even if it is wider than the limit.
  if (TextWidth(font, utf8) <= width) return std::string(utf8);
  std::u32string text = Utf8ToUtf32(utf8);
  while (!text.empty()) {
    text.pop_back();
    const std::string candidate = Utf32ToUtf8(text) + "...";
    if (TextWidth(font, candidate) <= width) return candidate;
  }
  return "...";
}

}  // namespace mousecfg
