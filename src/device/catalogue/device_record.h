#pragma once
// One entry of the device catalogue: how a device is recognised on the bus, what the device page
// shows for it, and its open state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid/hid_backend.h"

namespace mousecfg {

inline constexpr int kDevTypeMouse = 1;
inline constexpr int kNoDeviceCode = 255;
// Every input read asks for this many bytes; the device gives one report of its own length.
inline constexpr size_t kMaxInputReportLength = 256;

// What the program keeps of the read collection's capabilities.
struct HidCollectionCaps {
  uint16_t UsagePage = 0;
  uint16_t Usage = 0;
};

struct DeviceRecord {
  int DevType = 0;
  std::vector<uint32_t> Pid;
  std::vector<uint32_t> Vid;
  int isUSB = 0;  // non-zero: cable, link always up; 0: receiver reporting its wireless link
  int DeviceCode = kNoDeviceCode;
  std::vector<std::string> DevName;  // product strings that belong to the device
  std::string UITextName;
  std::string InterfacePath;          // upper case, while open
  int IsOpen = 0;                     // 1 while HidRead and HidWrite are open
  HidHandle HidWrite = kNoHidHandle;  // feature reports
  HidHandle HidRead = kNoHidHandle;   // input reports
  std::string ReadPath;               // exact paths of the two collections, while open
  std::string WritePath;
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
  HidCollectionCaps HidCaps;
};

}  // namespace mousecfg
