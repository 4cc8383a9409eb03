#pragma once
// A device folder in a fresh temporary directory, removed again afterwards.
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/fs/fs.h"
#include "platform/ini/ini.h"

namespace mousecfg {

class TempDeviceFolder {
 public:
  TempDeviceFolder() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("mousecfg-device-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Config");
  }
  ~TempDeviceFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  TempDeviceFolder(const TempDeviceFolder&) = delete;
  TempDeviceFolder& operator=(const TempDeviceFolder&) = delete;

  const fs::path& Path() const { return root_; }
  fs::path DescriptionFile() const { return root_ / "Config" / "DeviceFeature.ini"; }

  void WriteDescription(std::string_view content) const {
    AtomicWriteFile(DescriptionFile(), content);
  }
  std::string Read(std::string_view section, std::string_view key) const {
    return IniReadString(DescriptionFile(), section, key, "<missing>");
  }

 private:
  fs::path root_;
};

}  // namespace mousecfg
