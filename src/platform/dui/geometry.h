#pragma once
// Points, sizes and rectangles in pixels, shaped like the Win32 records the window code expects.
// A rectangle contains a point when left <= x < right and top <= y < bottom.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace mousecfg {

// Skin numbers may be as large as an int allows, so sums and differences of them are computed in
// 64 bits and brought back into the int range where they are stored.
inline int SaturatedInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}
inline int SaturatedDifference(int a, int b) { return SaturatedInt(int64_t{a} - b); }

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

  int Width() const { return SaturatedDifference(right, left); }
  int Height() const { return SaturatedDifference(bottom, top); }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  POINT Centre() const {
    return {SaturatedInt(left + (int64_t{right} - left) / 2),
            SaturatedInt(top + (int64_t{bottom} - top) / 2)};
  }
  friend bool operator==(const RECT&, const RECT&) = default;
};

// The rectangle less a margin on each side (never inverted).
inline RECT Deflate(RECT r, const RECT& margin) {
  r.left = SaturatedInt(int64_t{r.left} + margin.left);
  r.top = SaturatedInt(int64_t{r.top} + margin.top);
  r.right = std::max(r.left, SaturatedInt(int64_t{r.right} - margin.right));
  r.bottom = std::max(r.top, SaturatedInt(int64_t{r.bottom} - margin.bottom));
  return r;
}

// The part of area of that size at its top left corner (it may reach beyond area).
inline RECT TopLeftPart(const RECT& area, int width, int height) {
  return {area.left, area.top, SaturatedInt(int64_t{area.left} + width),
          SaturatedInt(int64_t{area.top} + height)};
}

using DWORD = std::uint32_t;  // colours: 0xAARRGGBB

}  // namespace mousecfg
