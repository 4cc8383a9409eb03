#pragma once
// The three page images of a page layout description (normal, hover, pressed): on a transparent
// page of the description's size, each described control's look in that state is drawn at its
// rectangle, so a control that cuts its state images out of the pages shows that look.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace res_images {

struct PageSvg {
  std::string file;  // the page image the description names
  std::string svg;
};

// Gives the skin colour of a palette name ("ground", "field", "select", ...).
using ColourOf = std::function<std::string(const std::string& name)>;

// The SVG documents of the description's normal, hover and pressed pages, each width x height;
// nullopt with *error set when the text is no description, names no page image or gives the page
// another size than width x height.
std::optional<std::vector<PageSvg>> DrawPages(const std::string& description, const ColourOf& colour,
                                              int width, int height, std::string* error);

}  // namespace res_images
