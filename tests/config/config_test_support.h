#pragma once
// Small fixtures for the configuration file tests: a temporary folder and the sample device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/files/json_file.h"
#include "platform/fs/fs.h"

namespace mousecfg::testing_support {

// A fresh folder under the system's temporary directory, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "mousecfg-test-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline fs::path SampleDeviceFolder() { return fs::path(MOUSECFG_SOURCE_RES) / "MouseVanta/MouseA"; }

inline std::string SampleConfigText(const char* fileName = "MouseConfig.json") {
  return ReadWholeFile(SampleDeviceFolder() / "Config" / fileName).value_or("");
}

inline Json SampleConfigDocument() { return Json::parse(SampleConfigText()); }

// deviceFolder/Config/MouseConfig.json with the given text.
inline void WriteConfig(const fs::path& deviceFolder, const std::string& text,
                        const char* fileName = "MouseConfig.json") {
  fs::create_directories(deviceFolder / "Config");
  ASSERT_TRUE(AtomicWriteFile(deviceFolder / "Config" / fileName, text));
}

}  // namespace mousecfg::testing_support
