#pragma once
// Points, sizes and rectangles in pixels, shaped like the Win32 records the window code expects.
// A rectangle contains a point when left <= x < right and top <= y < bottom.
#include <algorithm>
#include <cstdint>

namespace mousecfg {

struct POINT {
  int x = 0;
  int y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  POINT Centre() const { return {left + Width() / 2, top + Height() / 2}; }
  friend bool operator==(const RECT&, const RECT&) = default;
};

// The rectangle less a margin on each side (never inverted).
inline RECT Deflate(RECT r, const RECT& margin) {
  r.left += margin.left;
  r.top += margin.top;
  r.right = std::max(r.left, r.right - margin.right);
  r.bottom = std::max(r.top, r.bottom - margin.bottom);
  return r;
}

using DWORD = std::uint32_t;  // colours: 0xAARRGGBB

}  // namespace mousecfg
