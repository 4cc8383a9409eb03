#pragma once
// One entry of the device catalogue: how a device is recognised on the bus, what the device page
// shows for it, and its open state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mousecfg {

inline constexpr int kDevTypeMouse = 1;
inline constexpr int kNoDeviceCode = 255;

struct DeviceRecord {
  int DevType = 0;
  std::vector<uint32_t> Pid;
  std::vector<uint32_t> Vid;
  int isUSB = 0;  // non-zero: cable, link always up; 0: receiver reporting its wireless link
  int DeviceCode = kNoDeviceCode;
  std::vector<std::string> DevName;  // product strings that belong to the device
  std::string UITextName;
  std::string InterfacePath;  // upper case, while open
  int IsOpen = 0;
  std::string NormalImage;
  std::string HotImage;
  std::string PushedImage;
  std::string DevFolder;  // one folder name under res/MouseVanta/; empty: never opened
  std::string DevTypeString;
  int Width = 100;
  int Height = 100;
  std::array<int, 4> Padding{};
  int DevCmpStr = 1;  // 1: the product string must be one of DevName
  int DevNO = 0;
};

}  // namespace mousecfg
