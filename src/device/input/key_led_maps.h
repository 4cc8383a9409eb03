#pragma once
// The active device's [KEYMAP] (device key number from 1 -> page key index) and [LEDMAP]
// (lighting mode index -> the device's mode number) from its DeviceFeature.ini. Rebuilt by the
// producers of device events, read by the dispatch thread and the UI thread, under one lock.
#include <map>
#include <mutex>
#include <optional>

#include "platform/fs/file_stamp.h"

namespace mousecfg {

class KeyAndLedMaps {
 public:
  // Rebuilds both maps from deviceFolder/Config/DeviceFeature.ini. For a number that several
  // keys carry, the first key wins. A missing key reads 0. One read of the file, none when it is
  // the file of the last load and unchanged since (every key release asks for the maps again).
  // Returns 0.
  int LoadKeyAndLedMaps(const fs::path& deviceFolder);

  std::optional<int> PageKeyIndex(int deviceKeyNumber) const;
  std::map<int, int> KeyIndexMap() const;
  std::map<int, int> LedEventMap() const;

 private:
  mutable std::mutex mutex_;
  std::map<int, int> keyIndexMap_;
  std::map<int, int> ledEventMap_;
  fs::path loadedFile_;
  std::optional<FileStamp> loadedStamp_;
};

}  // namespace mousecfg
