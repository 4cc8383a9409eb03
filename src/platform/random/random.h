#pragma once
// Where random bytes come from. The program uses the system's source; tests hand in their own.
#include <cstdint>
#include <span>

namespace mousecfg {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Fills out completely; false when the source could not deliver.
  virtual bool Fill(std::span<uint8_t> out) = 0;
};

// The kernel's random source (getrandom).
class SystemRandomSource final : public RandomSource {
 public:
  bool Fill(std::span<uint8_t> out) override;
};

RandomSource& SystemRandom();

}  // namespace mousecfg
