#include "macro/record/macro_step_entry.h"

#include <cstdio>

#include "platform/keyboard/key_codes.h"

namespace mousecfg {

namespace {

std::string Format(const char* format, unsigned value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string MoveText(uint8_t state, MacroExtra e) {
  const char* format = nullptr;
  switch (state) {
    case MacroStepState::MoveLeftUp:
      format = "[←]:%u,[↑]:%u";
      break;
    case MacroStepState::MoveLeftDown:
      format = "[←]:%u,[↓]:%u";
      break;
    case MacroStepState::MoveRightUp:
      format = "[→]:%u,[↑]:%u";
      break;
    case MacroStepState::MoveRightDown:
      format = "[→]:%u,[↓]:%u";
      break;
    default:
      return "[X]:error,[Y]:error";
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, unsigned{e.x}, unsigned{e.y});
  return buffer;
}

std::string DpiText(uint8_t state, uint16_t level) {
  if (state == MacroStepState::DpiRestore) return "[DPI]:返回执行前的值";
  if (state != MacroStepState::DpiSet) return "[DPI]:Error";
  static constexpr unsigned kDpiOfLevel[16] = {800,  200,  400,  600,  800,  1000, 1200, 1600,
                                               1600, 2000, 2000, 2400, 2400, 3200, 4000, 4800};
  return Format("[DPI]:%u ", kDpiOfLevel[level < 16 ? level : 0]);
}

std::string LedText(uint8_t state, uint16_t x) {
  if (state == MacroStepState::LedMode0) return Format("LED  %u ", x);
  if (state == MacroStepState::LedMode1 || state == MacroStepState::LedMode2) return Format("LED  %u", x);
  return "[LED0/1/2]:error";
}

}  // namespace

std::string MacroStepText(const MacroRecord& r, int index) {
  const uint8_t code = r.macVal[index];
  const uint8_t state = r.macSta[index];
  const MacroExtra extra = r.extVal[index];
  switch (code) {
    case MacroStepCode::StepMove:
      return MoveText(state, extra);
    case MacroStepCode::StepDpi:
      return DpiText(state, extra.x);
    case MacroStepCode::StepLed:
      return LedText(state, extra.x);
    case MacroStepCode::StepDelay:
      return "[Delay]";
    default:
      return ScanCodeToKeyName(HidUsageToScanCode(code));
  }
}

MacroStepEntry MacroStepEntryAt(const MacroRecord& r, int index) {
  return {r.macVal[index], MacroStepText(r, index), r.macSta[index], static_cast<int>(r.macDly[index])};
}

}  // namespace mousecfg
