#pragma once
// Shared pieces of the drawing tests: a control tree built from skin text without a window, and
// the SDL image and font libraries started once per test program.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"
#include "platform/render/canvas.h"
#include "platform/render/drawn_ui.h"

namespace mousecfg::testing {

struct SkinTree {
  explicit SkinTree(const std::string& xml) {
    manager.AttachDialog(CDialogBuilder().CreateFromString(xml, nullptr, &manager));
  }
  template <class T = CControlUI>
  T* Find(std::string_view name) {
    return dynamic_cast<T*>(manager.FindControl(name));
  }
  CPaintManagerUI manager;
};

// A pixel of the canvas's picture, 0xAARRGGBB.
inline std::uint32_t PixelAt(const Canvas& canvas, POINT p) {
  SDL_Surface* s = canvas.Surface();
  return static_cast<const std::uint32_t*>(s->pixels)[p.y * s->pitch / 4 + p.x];
}

inline void StartDrawingOrFail() {
  std::string error;
  ASSERT_TRUE(StartOffscreenDrawing(&error)) << error;
}

// Tests of real windows need a display; CI runs them on a virtual display of their own.
#define SKIP_WITHOUT_DISPLAY()                                                         \
  do {                                                                                 \
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (Xvfb is not installed)"; \
  } while (0)

}  // namespace mousecfg::testing
