/*
 * Implements the UI library's drawing calls on an SDL renderer, with a stack of clip rectangles
 * that only narrow. Decoded images, GIF animations and rendered text lines are kept as textures in
 * maps keyed by name or text and style, and they live until Flush or destruction. Failed loads are
 * kept as null entries, so a file is tried and logged once. Every drawing call ends in Copy, which
 * skips empty rectangles.
 */
#include "platform/render/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <iostream>

#include "platform/dui/paint_manager.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

// When a new text would exceed this count, every cached text texture is destroyed and the cache
// starts over.
constexpr size_t kMaxTextTextures = 2048;  // kept drawn texts; all are dropped past this

// RECT is edges and SDL_Rect is origin plus size, so (10,20,30,50) becomes x 10, y 20, w 20, h 30.
SDL_Rect ToSdl(const RECT& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// The surface as 32-bit ARGB with pixels of exactly the mask colour made transparent.
SDL_Surface* Prepare(SDL_Surface* loaded, DWORD mask) {
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  // A zero mask means no mask. Otherwise the mask is compared with the whole 32-bit ARGB value,
  // alpha included, so opaque magenta must be given as 0xFFFF00FF.
  if (!argb || mask == 0) return argb;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if (row[x] == mask) row[x] = 0;
  }
  SDL_UnlockSurface(argb);
  return argb;
}

bool IsGif(const std::filesystem::path& path) { return EqualsIgnoreCase(path.extension().string(), ".gif"); }

}  // namespace

std::optional<std::filesystem::path> ResolveImagePath(std::string_view name) {
  std::string normal = NormalizeSeparators(name);
  std::string base = CPaintManagerUI::GetResourcePath();
  // A "./" prefix switches the base from the skin's resource folder to the program folder and is
  // dropped from the name.
  if (normal.starts_with("./")) {
    normal.erase(0, 2);
    base = CPaintManagerUI::GetInstancePath();
  }
  const std::filesystem::path relative(normal);
  if (normal.empty() || relative.is_absolute()) return std::nullopt;
  // Any ".." component refuses the name, even one that would stay inside the folder, such as
  // "a/../b.png".
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  // An empty base means the current directory.
  const std::filesystem::path root(base.empty() ? std::string(".") : base);
  // When no case-insensitive match is found, the path as written is still returned, and loading it
  // fails later and is logged.
  if (auto found = FindCaseInsensitive(root, normal)) return *found;
  return root / relative;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TextEngine& text, SIZE size)
    : renderer_(renderer), text_(text), bounds_{0, 0, size.cx, size.cy} {
  // Blending is needed so that the alpha byte of fill colours has an effect.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() { Flush(); }

void SdlRenderer::Flush() {
  for (auto& [key, t] : images_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [key, a] : animations_)
    for (Texture& t : a.frames)
      if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  images_.clear();
  animations_.clear();
  texts_.clear();
  // Clearing the missing list lets images be reported again after a skin change.
  missing_.clear();
}

void SdlRenderer::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect clip = ToSdl(clips_.back());
  SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::PushClip(const RECT& rc) {
  // Each clip is the intersection with the one below it, or with the whole target, so pushing
  // (0,0,500,500) over (100,100,200,200) still clips to (100,100,200,200).
  clips_.push_back(Intersect(clips_.empty() ? bounds_ : clips_.back(), rc));
  ApplyClip();
}

void SdlRenderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void SdlRenderer::FillRect(const RECT& rc, DWORD color) {
  // Under an empty top clip nothing is drawn; the other drawing calls make the same test.
  if (!clips_.empty() && clips_.back().IsEmpty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The DWORD is 0xAARRGGBB, so 0x80FF0000 fills half-transparent red.
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                         static_cast<Uint8>(color), static_cast<Uint8>(color >> 24));
  const SDL_Rect r = ToSdl(rc);
  if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderer::DrawPixels(const RECT& rc, std::span<const DWORD> pixels, SIZE size) {
  if (size.cx <= 0 || size.cy <= 0 || rc.IsEmpty()) return;
  // A span shorter than width × height draws nothing.
  if (pixels.size() < static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy)) return;
  if (!clips_.empty() && clips_.back().IsEmpty()) return;
  // The texture is made for this one drawing: a program's picture changes from paint to paint.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size.cx, size.cy);
  if (!texture) return;
  // The pitch is width × 4 bytes, so the pixel rows are expected to be tightly packed.
  SDL_UpdateTexture(texture, nullptr, pixels.data(), size.cx * static_cast<int>(sizeof(DWORD)));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  Copy({texture, size.cx, size.cy}, {0, 0, size.cx, size.cy}, rc);
  SDL_DestroyTexture(texture);
}

void SdlRenderer::DrawBorder(const RECT& rc, int size, DWORD color) {
  if (size <= 0) return;
  // The strip width is limited to half the rectangle, and is never less than 1: size 5 on a 6×20
  // rectangle gives min(5, 3, 10) = 3.
  const int s = std::min({size, std::max(1, rc.Width() / 2), std::max(1, rc.Height() / 2)});
  // The top and bottom strips span the full width and the side strips fill only between them, so
  // the corners are not painted twice, which would darken them with translucent colours.
  FillRect({rc.left, rc.top, rc.right, rc.top + s}, color);
  FillRect({rc.left, rc.bottom - s, rc.right, rc.bottom}, color);
  FillRect({rc.left, rc.top + s, rc.left + s, rc.bottom - s}, color);
  FillRect({rc.right - s, rc.top + s, rc.right, rc.bottom - s}, color);
}

const SdlRenderer::Animation* SdlRenderer::LoadAnimation(const std::filesystem::path& path, DWORD mask) {
  // Animations are cached by resolved path and mask; a failed decode is stored empty as well, so
  // it is not retried until Flush.
  const auto key = std::make_pair(path.string(), mask);
  if (auto it = animations_.find(key); it != animations_.end()) return &it->second;
  Animation animation;
  if (IMG_Animation* loaded = IMG_LoadAnimation(path.c_str())) {
    for (int i = 0; i < loaded->count; ++i) {
      // The frame is duplicated because Prepare frees the surface it is given, while the original
      // frames belong to the animation freed below.
      SDL_Surface* frame = SDL_DuplicateSurface(loaded->frames[i]);
      SDL_Surface* surface = Prepare(frame, mask);
      Texture t;
      if (surface) {
        t = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
        SDL_FreeSurface(surface);
      }
      if (t.texture) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
      // A frame whose texture failed is still pushed, so frame indexes stay aligned with the
      // delays.
      animation.frames.push_back(t);
      // Delays are in milliseconds and are raised to at least 10, so 0 becomes 10; without delay
      // data every frame gets 100.
      animation.delays.push_back(loaded->delays ? std::max(loaded->delays[i], 10) : 100);
    }
    IMG_FreeAnimation(loaded);
  }
  return &animations_.emplace(key, std::move(animation)).first->second;
}

const SdlRenderer::Texture* SdlRenderer::Load(const std::string& name, DWORD mask, int frame) {
  const std::optional<std::filesystem::path> path = ResolveImagePath(name);
  // Frame 0 and non-GIF images take the still-image path, where IMG_Load gives a GIF's first
  // frame.
  if (frame > 0 && path && IsGif(*path)) {
    const Animation* animation = LoadAnimation(*path, mask);
    if (!animation->frames.empty()) {
      // The frame number wraps around: frame 7 of a 3-frame animation shows frame 1.
      const Texture& t = animation->frames[frame % animation->frames.size()];
      // A frame whose texture failed falls back to the still image below.
      if (t.texture) return &t;
    }
  }
  // Still images are cached by the name as written, plus mask, not by the resolved path.
  const auto key = std::make_pair(name, mask);
  auto it = images_.find(key);
  if (it == images_.end()) {
    Texture t;
    if (!path) {
      std::clog << "image " << name << " refused: it leads out of its folder\n";
    } else if (SDL_Surface* surface = Prepare(IMG_Load(path->c_str()), mask)) {
      t = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
      SDL_FreeSurface(surface);
      if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
      }
    } else {
      std::clog << "image " << path->string() << " not drawn: " << IMG_GetError() << '\n';
    }
    // Refused and failed names are stored with a null texture, so the log line above appears once
    // per name and mask.
    it = images_.emplace(key, t).first;
  }
  if (!it->second.texture) {
    // Each missing name is recorded once, however often it is drawn.
    if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) missing_.push_back(name);
    return nullptr;
  }
  return &it->second;
}

std::vector<int> SdlRenderer::AnimationDelays(const ImageSpec& image) {
  const std::optional<std::filesystem::path> path = ResolveImagePath(image.file);
  if (!path || !IsGif(*path)) return {};
  const Animation* animation = LoadAnimation(*path, image.mask);
  // Only a GIF with more than one frame reports delays; an empty result means the image is not
  // animated.
  return animation->frames.size() > 1 ? animation->delays : std::vector<int>{};
}

void SdlRenderer::Copy(const Texture& t, const RECT& src, const RECT& dst) {
  if (src.IsEmpty() || dst.IsEmpty()) return;
  const SDL_Rect s = ToSdl(src);
  const SDL_Rect d = ToSdl(dst);
  SDL_RenderCopy(renderer_, t.texture, &s, &d);
}

// Returns false only when the image cannot be loaded or its source rectangle falls outside the
// texture; a clipped-out or empty destination still counts as drawn.
bool SdlRenderer::DrawImage(const RECT& rc, const ImageSpec& image, int frame) {
  const Texture* t = Load(image.file, image.mask, frame);
  if (!t) return false;
  if (!clips_.empty() && clips_.back().IsEmpty()) return true;
  RECT dest = rc;
  // The dest offsets are relative to rc's top-left and cut to rc: rc (100,50,200,90) with dest
  // (10,5,30,25) draws at (110,55,130,75).
  if (!image.dest.IsEmpty())
    dest = Intersect(rc, {rc.left + image.dest.left, rc.top + image.dest.top, rc.left + image.dest.right,
                          rc.top + image.dest.bottom});
  if (dest.IsEmpty()) return true;
  const RECT whole{0, 0, t->width, t->height};
  const RECT src = image.source.IsEmpty() ? whole : Intersect(whole, image.source);
  if (src.IsEmpty()) return false;
  // The alpha modulation stays on the shared cached texture, so it is set on every draw; otherwise
  // a faded image would fade its other uses too.
  SDL_SetTextureAlphaMod(t->texture, static_cast<Uint8>(std::clamp(image.fade, 0, 255)));
  const RECT& c = image.corner;
  if (c.left || c.top || c.right || c.bottom) {
    // Nine parts: corners kept, edges stretched along, the middle stretched both ways.
    const int cl = std::min(c.left, src.Width()), cr = std::min(c.right, src.Width() - cl);
    const int ct = std::min(c.top, src.Height()), cb = std::min(c.bottom, src.Height() - ct);
    const int dl = std::min(cl, dest.Width()), dr = std::min(cr, dest.Width() - dl);
    const int dt = std::min(ct, dest.Height()), db = std::min(cb, dest.Height() - dt);
    // Four boundaries on each axis give three columns and three rows.
    const int sx[4] = {src.left, src.left + cl, src.right - cr, src.right};
    const int sy[4] = {src.top, src.top + ct, src.bottom - cb, src.bottom};
    const int dx[4] = {dest.left, dest.left + dl, dest.right - dr, dest.right};
    const int dy[4] = {dest.top, dest.top + dt, dest.bottom - db, dest.bottom};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        // With a hole the middle part is skipped and only the frame is drawn.
        if (image.hole && row == 1 && col == 1) continue;
        Copy(*t, {sx[col], sy[row], sx[col + 1], sy[row + 1]}, {dx[col], dy[row], dx[col + 1], dy[row + 1]});
      }
    return true;
  }
  if (image.xTiled || image.yTiled) {
    // A tiled axis steps by the image size; an untiled axis takes one step covering the whole
    // destination, stretched.
    const int stepX = image.xTiled ? src.Width() : dest.Width();
    const int stepY = image.yTiled ? src.Height() : dest.Height();
    for (int y = dest.top; y < dest.bottom; y += stepY)
      for (int x = dest.left; x < dest.right; x += stepX) {
        const int w = std::min(stepX, dest.right - x);
        const int h = std::min(stepY, dest.bottom - y);
        // A cut tile shows the matching part of the image; a stretched axis shows all of it.
        const int sw = image.xTiled ? w : src.Width();
        const int sh = image.yTiled ? h : src.Height();
        Copy(*t, {src.left, src.top, src.left + sw, src.top + sh}, {x, y, x + w, y + h});
      }
    return true;
  }
  Copy(*t, src, dest);
  return true;
}

void SdlRenderer::DrawText(const RECT& rc, std::string_view utf8, const TFontInfo& font, DWORD color,
                           UINT format) {
  if (utf8.empty() || rc.IsEmpty() || !IsDrawnColor(color)) return;
  if (!clips_.empty() && clips_.back().IsEmpty()) return;
  std::vector<std::string> lines;
  // Without word breaking the whole string is one line; line breaks and tabs in it are dropped by
  // the TextEngine when it lays the line out.
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
    lines = text_.WrapLines(font, utf8, rc.Width());
  else
    lines.emplace_back(utf8);
  // Only the last line is shortened with an ellipsis.
  if ((format & DT_END_ELLIPSIS) && !lines.empty())
    lines.back() = text_.Ellipsize(font, lines.back(), rc.Width());
  const int lineHeight = text_.LineHeight(font);
  const int total = lineHeight * static_cast<int>(lines.size());
  int y = rc.top;
  // Vertical placement uses the height of all lines together, so text taller than rc starts above
  // rc.top.
  if (format & DT_VCENTER)
    y = rc.top + (rc.Height() - total) / 2;
  else if (format & DT_BOTTOM)
    y = rc.bottom - total;
  ClipScope clip(*this, rc);
  for (const std::string& line : lines) {
    // The cache key forces alpha to FF because lines are rendered opaque and the alpha is applied
    // per draw below, so the same text shares one texture at every transparency.
    const TextKey key{line, font.name, font.size, font.bold, font.italic, font.underline, color | 0xFF000000};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
      if (texts_.size() >= kMaxTextTextures) {
        for (auto& [k, t] : texts_)
          if (t.texture) SDL_DestroyTexture(t.texture);
        texts_.clear();
      }
      Texture t;
      if (SDL_Surface* surface = text_.RenderLine(font, line, color)) {
        t = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
      }
      // A line that failed to render is cached as null and skipped on later paints.
      it = texts_.emplace(key, t).first;
    }
    const Texture& t = it->second;
    if (t.texture) {
      int x = rc.left;
      // Horizontal alignment is worked out per line from that line's own width.
      if (format & DT_CENTER)
        x = rc.left + (rc.Width() - t.width) / 2;
      else if (format & DT_RIGHT)
        x = rc.right - t.width;
      SDL_SetTextureAlphaMod(t.texture, static_cast<Uint8>(color >> 24));
      Copy(t, {0, 0, t.width, t.height}, {x, y, x + t.width, y + t.height});
    }
    // Lines advance by the font's line height, not by their texture heights.
    y += lineHeight;
  }
}

}  // namespace mousecfg
