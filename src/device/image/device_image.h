#pragma once
// The mouse configuration in device terms: key functions by device key position, DPI levels as
// sensor codes, colours as 0x00BBGGRR, the lighting mode as the device's mode number, the report
// rate as a divisor, the power and sensor options as the bytes the device takes, and the profile
// stamps. CollectFromConfig refills it from the configuration record before every write;
// SendSetting writes one part of a profile, InitApply the whole current profile, ReadBackState
// reads the lighting mode, DPI level and report rate back.
//
// The image holds no device state of its own. It is filled on the UI thread or by the apply
// worker and sent only by the worker; the page's busy flag keeps the two apart.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/record/mouse_config_record.h"
#include "device/transport/device_link.h"
#include "macro/record/macro_item.h"

namespace mousecfg {

class MacroStore;

inline constexpr int kImageKeyCount = kMaxKeys;
inline constexpr int kImageKeySlots = kMaxKeys * kProfileCount;  // UI key k of profile p at k + 20p

// Report-rate option of the page (0..3) -> divisor the device takes.
std::uint8_t ReportRateDivisor(int option);

// What became of the write of one setting.
enum class SettingWrite {
  kDeviceGone,     // the mouse was found gone: nothing of the setting, nor of any later one, can arrive
  kFailed,         // a set the mouse did not take (or no write was made)
  kNothingToSend,  // the setting has no command for the mouse (power-down time, a key position the
                   // banks do not cover, a sub-kind without a row)
  kDone,
};
// A write's result: positive (1 on HID, the Bluetooth library's result) is done, else failed.
SettingWrite SettingWriteOf(int result);
// Nothing failed: done, or nothing to send.
inline bool Written(SettingWrite write) {
  return write == SettingWrite::kDone || write == SettingWrite::kNothingToSend;
}

class DeviceImage {
 public:
  explicit DeviceImage(DeviceLink& link) : link_(link) {}

  const std::vector<MacroGroup>* MacroGroups = nullptr;                   // the macro store's, not owned
  std::vector<MacroItem> ShortCutMac;                                     // built-in macros of codes 103..110
  std::vector<MacroItem> OtherKeyMac;                                     // built-in macros of codes 100..102
  std::array<std::array<int, kImageKeyCount>, kProfileCount> KeyCodes{};  // by device position
  std::array<std::string, kImageKeySlots> GroupGuidByKey;
  std::array<std::string, kImageKeySlots> MacroGuidByKey;
  int CurrentKey = 0;          // the UI key the next key write is about
  int CurrentKeyPosition = 0;  // its device key position
  bool FirePending = false;
  bool KeysOnly = false;
  int KeyNum = 20;
  int MaxKeyNum = 21;
  int RepeatCount = 4;
  std::array<int, kImageKeyCount> KeyPosition{};  // device key position of UI key i, -1 for none
  std::array<std::array<int, kProfileCount>, kDpiLevelCount> DpiColor{};
  std::array<std::array<int, kProfileCount>, kDpiLevelCount> DpiMultiplier{};
  std::array<std::array<int, kProfileCount>, kDpiLevelCount> DpiEnabled{};
  std::array<std::array<int, kProfileCount>, kDpiLevelCount> DpiSensorCode{};
  std::uint8_t CurrentProfile = 0;
  std::map<int, int> DeviceModeMap;
  std::array<std::uint8_t, kProfileCount> CurrentDpiLevel{};
  std::array<std::uint8_t, kProfileCount> RateDivisor{};
  std::array<int, kProfileCount> FireValue{};
  int LedModeRead = 0;
  int DpiLevelRead = 0;
  int RateOptionRead = 0;
  std::array<std::uint8_t, kProfileCount> LedModeByte{};
  std::array<int, kProfileCount> LedBrightness{};
  std::array<std::uint8_t, kProfileCount> LedSpeed{};
  std::array<int, kProfileCount> LedDirection{};
  std::uint16_t LedModeMask = 0;
  std::array<std::array<int, kProfileCount>, kLedColourCount> LedColor{};
  std::array<std::uint8_t, kProfileCount> LedColorMask{};
  std::array<std::uint16_t, kStampCount> Stamps{};
  int SleepTime = 0;
  int PdTime = 0;
  int StraightLine = 0;
  int Ripple = 0;
  int SmoothLine = 0;
  std::uint8_t SensorByte = 0;
  int LiftOffByte = 0;
  int MoveWake = 0;
  // Set before a full write over Bluetooth: the next fill gives macro-bound keys their default
  // functions (only in the image: the record keeps the user's bindings).
  bool BleMacroFallback = false;
  int PowerSaving = 0;

  void CollectFromConfig(const MouseConfigRecord& record, const MacroStore& macroStore);
  // Starts a run of writes on the route the link is on now. Once a setting of the run finds the
  // mouse gone (FoundDeviceGone), through its own transfers or because the route the run began
  // on is lost (the Bluetooth link down, the device's handle let go), no later setting of the run
  // is sent.
  void BeginRun();
  bool FoundDeviceGone() const { return deviceGone_ || (runRoute_ && link_.Route() != *runRoute_); }
  // Stages one request from the image and writes it. A sub-kind of kind 2 or 10 that names no
  // part sends nothing. A key action bound to a macro is done when its action and its macro both
  // were.
  SettingWrite SendSetting(int kind, int profile, int subKind = 0);
  // The setting written `times` times: done when one of the writes was. A setting none of whose
  // writes was done is named on the debug output (the link has said why just before). A write
  // that finds the mouse gone ends the repeats.
  SettingWrite SendTimes(int times, int kind, int profile, int subKind = 0);
  // Writes the whole current profile (only its keys with KeysOnly), each setting RepeatCount
  // times, up to a setting that finds the mouse gone. True when every setting was written.
  bool InitApply();
  void ReadBackState();
  int DisconnectBle();

  // The request block must hold a key action request (kind 4 or 5, Data 0 the key index,
  // Data 8..11 the bank flag). Sets the action in Data 1..4; for a macro function sends the
  // action at once and restages the block as the macro request for the key's slot. 1, or 0
  // when there is no macro with steps to send. The caller writes the block once more either way.
  int EncodeKeyAction(KeyFunctionCode code, int profile);

 private:
  void CollectKeys(const MouseConfigRecord& record);
  void CollectProfile(const MouseConfigRecord& record, int p);
  // What StageSetting left in the request block.
  enum class Staged { kNothing, kWrite, kNoCommand };
  Staged StageSetting(int kind, int p, int subKind);
  void StageKeyRequest(int kind, int index, int bank);
  int SendMacroKey(std::uint8_t loopMode, const MacroRecord& record);
  const MacroItem* FindUserMacro(int profile) const;
  int ReadRequest(std::uint8_t kind);

  DeviceLink& link_;
  // The result of the key action that went out ahead of the macro of the key being written.
  int macroActionResult_ = 1;
  bool macroActionFoundGone_ = false;
  std::optional<LinkRoute> runRoute_;  // none outside a run
  bool deviceGone_ = false;
};

}  // namespace mousecfg
