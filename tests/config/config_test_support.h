#pragma once
// The sample device configuration for the configuration file tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/temp_device_folder.h"
#include "platform/fs/fs.h"
#include "platform/fs/json_file.h"

namespace mousecfg::testing_support {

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
