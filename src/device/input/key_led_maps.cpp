#include "device/input/key_led_maps.h"

#include "platform/ini/ini_snapshot.h"

namespace mousecfg {

int KeyAndLedMaps::LoadKeyAndLedMaps(const fs::path& deviceFolder) {
  const IniSnapshot description = IniSnapshot::Read(deviceFolder / "Config" / "DeviceFeature.ini");
  std::map<int, int> keys;
  for (int i = 1; i <= 20; ++i)
    keys.emplace(description.Int("KEYMAP", "K" + std::to_string(i) + "_MAP"), i - 1);
  std::map<int, int> leds;
  for (int i = 0; i <= 13; ++i) leds[i] = description.Int("LEDMAP", "LED" + std::to_string(i) + "_MAP");
  std::lock_guard lock(mutex_);
  keyIndexMap_ = std::move(keys);
  ledEventMap_ = std::move(leds);
  return 0;
}

std::optional<int> KeyAndLedMaps::PageKeyIndex(int deviceKeyNumber) const {
  std::lock_guard lock(mutex_);
  const auto found = keyIndexMap_.find(deviceKeyNumber);
  if (found == keyIndexMap_.end()) return std::nullopt;
  return found->second;
}

std::map<int, int> KeyAndLedMaps::KeyIndexMap() const {
  std::lock_guard lock(mutex_);
  return keyIndexMap_;
}

std::map<int, int> KeyAndLedMaps::LedEventMap() const {
  std::lock_guard lock(mutex_);
  return ledEventMap_;
}

}  // namespace mousecfg
