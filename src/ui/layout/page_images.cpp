/*
 * Checks the page image names for a quote and builds the image and position texts that the
 * appliers set.
 */
#include "ui/layout/page_images.h"

namespace mousecfg {

namespace {
bool HasQuote(std::string_view name) { return name.find('\'') != std::string_view::npos; }
}  // namespace

bool PageImages::HasQuotedName() const { return HasQuote(normal) || HasQuote(hover) || HasQuote(pressed); }

std::optional<std::string> CutStateImage(const PageImages& pages, const std::string& page,
                                         const RECT& source) {
  // A quote in any of the three names, not only in page, makes every cut fail. Otherwise a rect
  // {1,2,3,4} gives source='1,2,3,4'.
  if (pages.HasQuotedName()) return std::nullopt;
  return "file='" + page + "' source='" + PosText(source) + "'";
}

std::string PosText(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

}  // namespace mousecfg
