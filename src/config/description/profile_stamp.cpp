#include "config/description/profile_stamp.h"

#include <mutex>
#include <random>

namespace mousecfg {
namespace {

std::mutex g_seedMutex;
StampSeedSource g_seedSource;

uint32_t NextSeed() {
  std::lock_guard lock(g_seedMutex);
  if (g_seedSource) return g_seedSource();
  std::random_device device;
  return device();
}

}  // namespace

void SetProfileStampSeedSource(StampSeedSource source) {
  std::lock_guard lock(g_seedMutex);
  g_seedSource = std::move(source);
}

uint16_t NewProfileStamp() {
  std::mt19937 engine(NextSeed());
  std::uniform_int_distribution<uint32_t> distribution(1, 65535);
  return static_cast<uint16_t>(distribution(engine));
}

}  // namespace mousecfg
