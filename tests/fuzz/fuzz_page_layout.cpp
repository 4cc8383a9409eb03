// Page layout files: any bytes are parsed, loaded, applied to a small skin and listed without a
// crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/page_layout_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mousecfg::RunPageLayoutInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
