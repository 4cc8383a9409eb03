#pragma once
// The legibility check of skin-check --text-fit: every control that shows text, as laid out at
// its window's size with each tab page shown in turn and each subtree the skin hides shown alone,
// must give its text room in the part of it its ancestors leave in sight (one line: the text's
// width plus the text padding; wrapped: the height of its lines; a drop list's items: the width of
// the box, which the open list shares) and draw it with a contrast of at least 4.5:1 against what
// lies behind it in every look the control can take (at rest, under the pointer, held down, and
// chosen for an option): its state image, its background image and colour, or its ancestors'.
// An image counts with the colour most of its pixels have. Texts the program sets at run time are
// checked at their longest, given as "NAME TEXT" lines.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dui/paint_manager.h"

namespace skin_check {

// Control name -> the longest texts the program may give it.
using RuntimeTexts = std::map<std::string, std::vector<std::string>>;

std::optional<RuntimeTexts> ReadRuntimeTexts(const std::string& listFile, std::string* error);

// One line per fault: "clipped SKIN NAME: needs W px, has C px" or "contrast SKIN NAME: R:1".
std::vector<std::string> TextFitFaults(const std::string& skin, mousecfg::CPaintManagerUI& manager,
                                       const RuntimeTexts& runtimeTexts);

// The contrast ratio of two opaque colours (0xAARRGGBB), 1 to 21.
double ContrastRatio(unsigned long a, unsigned long b);

}  // namespace skin_check
