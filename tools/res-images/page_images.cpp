/*
 * Parses a JSON page layout description and draws three SVG pages from it, one each for the
 * normal, hover and pressed states, each paired with the image file name the description gives for
 * that state. DrawPages first checks that the container's integer width and height equal the
 * requested size. For each state it calls PageSvgText, which hands each control entry that has a
 * valid rectangle and a string name to DrawControl. DrawControl picks a ring mark or a text option
 * background by name prefix. Colours come from the ColourOf callback by palette name, each time a
 * control is drawn. Any failure sets *error and returns nullopt, never a partial list of pages.
 */
#include "page_images.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

namespace res_images {
namespace {

// Which page is being drawn; DrawPages pairs each description image key with one state.
enum class State { kNormal, kHover, kPressed };

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A mark on the mouse picture: a ring that fills when its key is chosen.
void DrawMark(std::ostringstream& svg, const Rect& r, State state, const ColourOf& colour) {
  // Dividing by 2.0 keeps half pixels: for r = {10, 20, 16, 11}, cx = 18, cy = 25.5 and radius =
  // 11 / 2.0 - 1.5 = 4.
  const double cx = r.x + r.width / 2.0;
  const double cy = r.y + r.height / 2.0;
  const double radius = std::min(r.width, r.height) / 2.0 - 1.5;
  // The ring's fill is "ground" when normal, "field" on hover and "select" when pressed, while its
  // outline is always "select".
  const std::string fill = state == State::kPressed ? colour("select")
                           : state == State::kHover ? colour("field")
                                                    : colour("ground");
  svg << "<circle cx='" << cx << "' cy='" << cy << "' r='" << radius << "' fill='" << fill << "' stroke='"
      << colour("select") << "' stroke-width='2'/>";
  // The normal page shows only the ring; hover adds a dot of radius 3 in "select", and pressed
  // adds a dot of radius 4 in white.
  if (state == State::kNormal) return;
  const std::string dot = state == State::kPressed ? "#FFFFFF" : colour("select");
  svg << "<circle cx='" << cx << "' cy='" << cy << "' r='" << (state == State::kPressed ? 4 : 3) << "' fill='"
      << dot << "'/>";
}

// A text option: nothing behind its text until the pointer is over it or it is chosen.
void DrawTextOption(std::ostringstream& svg, const Rect& r, State state, const ColourOf& colour) {
  // Leaving the normal page empty here keeps the area transparent, so only the text drawn on top
  // shows.
  if (state == State::kNormal) return;
  svg << "<rect x='" << r.x << "' y='" << r.y << "' width='" << r.width << "' height='" << r.height
      << "' rx='4' fill='" << (state == State::kPressed ? colour("select") : colour("field")) << "'/>";
}

// Chooses by name prefix: any name starting btn_MouseKey2_Mark is drawn in its hover look whatever
// the page, other btn_MouseKey_Mark names follow the page's state, and every other name is a text
// option.
void DrawControl(std::ostringstream& svg, std::string_view name, const Rect& r, State state,
                 const ColourOf& colour) {
  // The key page gives a plain mark the pressed image of its hidden twin as its hover and pressed
  // look, so every page shows a twin in the mark's hover state.
  if (name.starts_with("btn_MouseKey2_Mark"))
    DrawMark(svg, r, State::kHover, colour);
  else if (name.starts_with("btn_MouseKey_Mark"))
    DrawMark(svg, r, state, colour);
  else
    DrawTextOption(svg, r, state, colour);
}

// Accepts only an object whose "pos" is an array of exactly four numbers, read as x, y, width,
// height; non-integer numbers pass the check and are converted by get<int>.
std::optional<Rect> RectOf(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("pos")) return std::nullopt;
  const nlohmann::json& pos = entry["pos"];
  if (!pos.is_array() || pos.size() != 4) return std::nullopt;
  for (const nlohmann::json& n : pos)
    if (!n.is_number()) return std::nullopt;
  return Rect{pos[0].get<int>(), pos[1].get<int>(), pos[2].get<int>(), pos[3].get<int>()};
}

std::string PageSvgText(const nlohmann::json& controls, State state, const ColourOf& colour, int width,
                        int height) {
  std::ostringstream svg;
  // The viewBox equals width and height, so one SVG unit is one page pixel.
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
      << "' viewBox='0 0 " << width << ' ' << height << "'>";
  for (const nlohmann::json& entry : controls) {
    const std::optional<Rect> rect = RectOf(entry);
    // Entries without a usable rectangle or a string "ctrlname" are skipped silently rather than
    // failing the page.
    if (!rect || !entry.contains("ctrlname") || !entry["ctrlname"].is_string()) continue;
    DrawControl(svg, entry["ctrlname"].get<std::string>(), *rect, state, colour);
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace

std::optional<std::vector<PageSvg>> DrawPages(const std::string& description, const ColourOf& colour,
                                              int width, int height, std::string* error) {
  // Parsing without exceptions turns malformed text into a discarded value, which fails is_object
  // and reports "no description" instead of throwing.
  const nlohmann::json document = nlohmann::json::parse(description, nullptr, false);
  if (!document.is_object() || !document.contains("Containerinfo") ||
      !document["Containerinfo"].is_object()) {
    *error = "no description";
    return std::nullopt;
  }
  const nlohmann::json& container = document["Containerinfo"];
  // Only an integer number equal to the wanted size passes; 800.0 or "800" fails.
  const auto sizeIs = [&](const char* key, int wanted) {
    return container.contains(key) && container[key].is_number_integer() &&
           container[key].get<int>() == wanted;
  };
  if (!sizeIs("width", width) || !sizeIs("height", height)) {
    *error = "the description's page is not " + std::to_string(width) + "x" + std::to_string(height);
    return std::nullopt;
  }
  // A description without "Controlinfo" still gives three pages, each holding only the empty svg
  // element.
  const nlohmann::json controls = document.value("Controlinfo", nlohmann::json::array());
  // This order fixes the order of the returned pages: normal, hover, pressed.
  constexpr std::array<std::pair<const char*, State>, 3> kPages = {{
      {"normalimage", State::kNormal},
      {"overimage", State::kHover},
      {"downimage", State::kPressed},
  }};
  std::vector<PageSvg> pages;
  for (const auto& [key, state] : kPages) {
    const std::string file =
        container.contains(key) && container[key].is_string() ? container[key].get<std::string>() : "";
    // A missing, non-string or empty name fails the whole call, discarding pages already drawn.
    if (file.empty()) {
      *error = std::string("the description names no ") + key;
      return std::nullopt;
    }
    pages.push_back({file, PageSvgText(controls, state, colour, width, height)});
  }
  return pages;
}

}  // namespace res_images
