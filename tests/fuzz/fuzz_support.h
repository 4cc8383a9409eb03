#pragma once
// What the fuzz targets share: the input as text, a scratch folder that lasts as long as the
// target runs, plain file writes that keep the input's exact bytes, a random source that gives
// the same bytes every run (so a kept input replays the same way), and the property check that
// stops the run. Each target runs on libFuzzer's one thread.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"
#include "platform/random/random.h"
#include "support/temp_dir.h"

namespace mousecfg::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// One folder per target process, removed when the target ends normally.
inline const TempDir& Scratch() {
  static const TempDir dir;
  return dir;
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Counts up from first (0 unless told): GUIDs and names come out the same on every run.
class CountingRandom final : public RandomSource {
 public:
  explicit CountingRandom(uint8_t first = 0) : next_(first) {}
  bool Fill(std::span<uint8_t> out) override {
    for (uint8_t& b : out) b = next_++;
    return true;
  }

 private:
  uint8_t next_ = 0;
};

[[noreturn]] inline void PropertyFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, condition);
  std::abort();
}

}  // namespace mousecfg::fuzz

// Stops the run (a crash libFuzzer keeps as an artifact) when the property does not hold.
#define FUZZ_CHECK(condition) \
  ((condition) ? void() : ::mousecfg::fuzz::PropertyFailed(#condition, __FILE__, __LINE__))
