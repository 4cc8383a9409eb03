#pragma once
// The three whole-page images of a page layout (normal, hover, pressed) and how a control's state
// image is cut out of one of them. Plain values, used on the UI thread by the layout appliers.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dui/geometry.h"

namespace mousecfg {

struct PageImages {
  std::string normal;
  std::string hover;
  std::string pressed;

  // A name holding ' would break out of the quoted file name of every image text cut from it.
  bool HasQuotedName() const;
};

// "file='<page>' source='l,t,r,b'": the part of the page image at source. Nothing when a page
// image name of pages holds ', so a broken name makes no images at all.
std::optional<std::string> CutStateImage(const PageImages& pages, const std::string& page,
                                         const RECT& source);

// "l,t,r,b", the text of a "pos" attribute.
std::string PosText(const RECT& rect);

}  // namespace mousecfg
