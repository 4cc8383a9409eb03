#include "device/input/key_led_maps.h"

#include "platform/ini/ini_snapshot.h"

namespace mousecfg {

int KeyAndLedMaps::LoadKeyAndLedMaps(const fs::path& deviceFolder) {
  const fs::path file = deviceFolder / "Config" / "DeviceFeature.ini";
  // Taken before the read: a write between the two leaves a stamp that the next load finds changed.
  const std::optional<FileStamp> stamp = StampOfFile(file);
  {
    std::lock_guard lock(mutex_);
    if (stamp && stamp == loadedStamp_ && file == loadedFile_) return 0;
  }
  const IniSnapshot description = IniSnapshot::Read(file);
  std::map<int, int> keys;
  for (int i = 1; i <= 20; ++i)
    keys.emplace(description.Int("KEYMAP", "K" + std::to_string(i) + "_MAP"), i - 1);
  std::map<int, int> leds;
  for (int i = 0; i <= 13; ++i) leds[i] = description.Int("LEDMAP", "LED" + std::to_string(i) + "_MAP");
  std::lock_guard lock(mutex_);
  keyIndexMap_ = std::move(keys);
  ledEventMap_ = std::move(leds);
  loadedFile_ = file;
  loadedStamp_ = stamp;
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
