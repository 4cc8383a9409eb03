#include "platform/render/canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "platform/dui/paint_manager.h"

namespace mousecfg {

Canvas::Canvas(TextEngine& text, SIZE size) : size_{std::max(1, size.cx), std::max(1, size.cy)} {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, size_.cx, size_.cy, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_) painter_ = std::make_unique<SdlRenderer>(renderer_, text, size_);
}

Canvas::~Canvas() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Canvas::Paint(CPaintManagerUI& manager, DWORD background) { Paint(manager, *painter_, background); }

void Canvas::Paint(CPaintManagerUI& manager, IRenderer& through, DWORD background) {
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(background >> 16), static_cast<Uint8>(background >> 8),
                         static_cast<Uint8>(background), static_cast<Uint8>(background >> 24));
  SDL_RenderClear(renderer_);
  manager.Paint(through, {0, 0, size_.cx, size_.cy});
  SDL_RenderFlush(renderer_);
}

void Canvas::DrawFrame(const RECT& r, DWORD color) {
  if (!renderer_ || r.IsEmpty()) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                         static_cast<Uint8>(color), static_cast<Uint8>(color >> 24));
  const SDL_Rect frame{r.left, r.top, r.Width(), r.Height()};
  SDL_RenderDrawRect(renderer_, &frame);
  SDL_RenderFlush(renderer_);
}

void Canvas::DrawCross(const RECT& r, DWORD color) {
  if (!renderer_ || r.IsEmpty()) return;
  DrawFrame(r, color);
  SDL_RenderDrawLine(renderer_, r.left, r.top, r.right - 1, r.bottom - 1);
  SDL_RenderDrawLine(renderer_, r.right - 1, r.top, r.left, r.bottom - 1);
  SDL_RenderFlush(renderer_);
}

bool Canvas::SavePng(const std::filesystem::path& path, std::string* error) const {
  if (!surface_) {
    if (error) *error = "no picture";
    return false;
  }
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace mousecfg
