/*
 * Reads JSON numbers as whole 64-bit integers, narrows them to 32 bits with saturation at each
 * range's ends, and turns documents to and from file text. Writing delegates to JsonDocumentText.
 * When parsing fails, the result is nullopt and the parser's message, prefixed with the caller's
 * label, goes to the debug output.
 */
#include "platform/fs/json_file.h"

#include <cmath>
#include <limits>

#include "platform/debug/debug_output.h"
#include "platform/fs/json_save.h"

namespace mousecfg {

std::optional<int64_t> JsonWholeNumber(const Json& value) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<int64_t>();
    case Json::value_t::number_unsigned: {
      const uint64_t u = value.get<uint64_t>();
      return u > static_cast<uint64_t>(kMax) ? kMax : static_cast<int64_t>(u);
    }
    case Json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Json::value_t::number_float: {
      const double d = std::trunc(value.get<double>());
      if (std::isnan(d)) return 0;
      // A double at or beyond 2^63 cannot be cast to int64_t, so it saturates instead: 1e19 gives
      // kMax, and -infinity falls to the next line's kMin.
      if (d >= 9223372036854775807.0) return kMax;
      if (d <= -9223372036854775808.0) return kMin;
      return static_cast<int64_t>(d);
    }
    default:
      return std::nullopt;
  }
}

uint32_t Low32BitsSaturated(int64_t value) {
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHighest = std::numeric_limits<uint32_t>::max();
  // Example: -1 becomes 0xFFFFFFFF, 5000000000 clamps to 0xFFFFFFFF, and -3000000000 clamps to
  // INT32_MIN, giving 0x80000000.
  if (value < kLowest) value = kLowest;
  if (value > kHighest) value = kHighest;
  return static_cast<uint32_t>(value);
}

std::string JsonFileText(const Json& document) { return JsonDocumentText(document); }

std::optional<Json> ParseJsonText(std::string_view text, std::string_view what) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    DebugOutput(std::string(what) + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace mousecfg
