/*
 * Gives a test its own device folder inside a TempDir with an empty Config subfolder, writes
 * DeviceFeature.ini there and reads single keys back from it.
 */
#pragma once
// A device folder in a fresh temporary directory, removed again afterwards.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "support/temp_dir.h"

namespace mousecfg {

class TempDeviceFolder {
 public:
  // Config is made up front so the description file always has its folder.
  TempDeviceFolder() { fs::create_directories(Path() / "Config"); }

  const fs::path& Path() const { return dir_.path(); }
  fs::path DescriptionFile() const { return Path() / "Config" / "DeviceFeature.ini"; }

  void WriteDescription(std::string_view content) const { AtomicWriteFile(DescriptionFile(), content); }
  std::string Read(std::string_view section, std::string_view key) const {
    // An absent section or key reads as "<missing>", which tests compare against to show that
    // nothing was written.
    return IniReadString(DescriptionFile(), section, key, "<missing>");
  }

 private:
  TempDir dir_;
};

}  // namespace mousecfg
