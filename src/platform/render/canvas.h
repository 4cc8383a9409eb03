#pragma once
// A 32-bit ARGB surface with SDL's software renderer on it: what a drawn window paints into
// before the picture goes to the screen, and what screenshots are written from. Same tree, same
// size, same pixels. Owned by a drawn window or a tool; UI thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dui/geometry.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/text_engine.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace mousecfg {

class CPaintManagerUI;

class Canvas {
 public:
  Canvas(TextEngine& text, SIZE size);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool IsValid() const { return renderer_ != nullptr; }
  SIZE Size() const { return size_; }
  SDL_Surface* Surface() const { return surface_; }
  SdlRenderer& Painter() { return *painter_; }

  // Clears to background, then paints the tree; the surface holds the picture afterwards.
  void Paint(CPaintManagerUI& manager, DWORD background = 0xFFFFFFFF);
  // Paints through another renderer that forwards to Painter() (outlines, recordings).
  void Paint(CPaintManagerUI& manager, IRenderer& through, DWORD background = 0xFFFFFFFF);
  // A frame of the colour around r and its two diagonals.
  void DrawCross(const RECT& r, DWORD color);
  void DrawFrame(const RECT& r, DWORD color);
  // False with the reason in *error.
  bool SavePng(const std::filesystem::path& path, std::string* error) const;

 private:
  SIZE size_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> painter_;
};

}  // namespace mousecfg
