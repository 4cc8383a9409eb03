/*
 * Reads typed values out of layout JSON. Each reader returns nothing on failure and logs a "page
 * layout: where: what" line to the debug output. Member finds a key only inside an object, so a
 * non-object reads as missing. Number accepts only JSON numbers and leaves their conversion to
 * JsonWholeNumber.
 */
#include "ui/layout/layout_reading.h"

#include <array>
#include <limits>

#include "platform/debug/debug_output.h"

namespace mousecfg {

namespace {

bool InIntRange(int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

const Json* Member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Booleans are no numbers here, though the JSON library would convert them.
std::optional<int64_t> Number(const Json& value) {
  return value.is_number() ? JsonWholeNumber(value) : std::nullopt;
}

}  // namespace

void LogLayoutProblem(std::string_view where, std::string_view what) {
  DebugOutput("page layout: " + std::string(where) + ": " + std::string(what));
}

std::optional<std::string> ReadLayoutText(const Json& object, std::string_view key, std::string_view where) {
  const Json* value = Member(object, key);
  if (!value || !value->is_string()) {
    // The message tells a missing key from one of another type, for example "\"bkimage\" is no
    // text".
    LogLayoutProblem(where, Quoted(key) + (value ? " is no text" : " is missing"));
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<int> ReadLayoutSize(const Json& object, std::string_view key, std::string_view where) {
  const Json* value = Member(object, key);
  const std::optional<int64_t> number = value ? Number(*value) : std::nullopt;
  if (!number) {
    LogLayoutProblem(where, Quoted(key) + (value ? " is no number" : " is missing"));
    return std::nullopt;
  }
  // A number outside the int range does not fail the read: it becomes 0, so a width of 3000000000
  // yields 0.
  return InIntRange(*number) ? static_cast<int>(*number) : 0;
}

std::optional<RECT> ReadLayoutPos(const Json& pos, std::string_view where) {
  std::array<int64_t, 4> xywh{};
  // numbers starts true only for a four-element array and turns false at the first element that is
  // no number, which ends the loop.
  bool numbers = pos.is_array() && pos.size() == xywh.size();
  for (size_t i = 0; numbers && i < xywh.size(); ++i) {
    const std::optional<int64_t> n = Number(pos[i]);
    numbers = n.has_value();
    if (numbers) xywh[i] = *n;
  }
  if (!numbers) {
    LogLayoutProblem(where, "\"pos\" is no array of four numbers");
    return std::nullopt;
  }
  const auto [x, y, w, h] = xywh;
  // Each number fits an int before the sums are taken, so they cannot overflow 64 bits.
  const bool inRange = InIntRange(x) && InIntRange(y) && InIntRange(w) && InIntRange(h) &&
                       InIntRange(x + w) && InIntRange(y + h);
  if (!inRange) {
    LogLayoutProblem(where, "\"pos\" lies outside the int range");
    return std::nullopt;
  }
  // For example, [10, 20, 30, 40] becomes left 10, top 20, right 40, bottom 60.
  return RECT{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h)};
}

}  // namespace mousecfg
