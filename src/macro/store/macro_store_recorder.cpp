// The recorder's side of the macro store: key events become key steps of the current macro, and
// the finished recording becomes the stored macro.
#include <algorithm>

#include "macro/store/macro_store.h"
#include "platform/dui/window_messages.h"

namespace mousecfg {
namespace {

constexpr uint32_t kNewestStepDelay = 20;
constexpr Millis kLongestRecordedPause{kMaxStepDelayMs};

bool IsKeyDown(uint32_t message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool IsKeyUp(uint32_t message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }

}  // namespace

void RecorderState::Restart() {
  stepIndex = 0;
  heldKeys = {};
  heldCount = 0;
  keyDownCount = keyUpCount = 0;
  lastRecordedStep = 0;
}

std::string MacroStore::RecordKeyEvent(uint32_t scanCode, uint32_t message) {
  RecorderState& r = recorder_;
  MacroRecord& body = current_.body;
  // The system repeats a held key's press; only its first press is a step.
  if (scanCode == r.lastScanCode && message == r.lastKeyMessage) return kRecordError;
  if (!IsKeyDown(message) && !IsKeyUp(message)) return kRecordError;
  const int n = r.stepIndex;
  if (n < 0 || n >= MaxMacroSteps) return kRecordOver;

  uint8_t state = MacroStepState::KeyDown;
  if (IsKeyDown(message)) {
    // Only nine keys held at once have a place; a tenth is not recorded, nor is its release.
    if (r.heldCount >= RecorderState::kHeldKeySlots) return kRecordError;
    r.heldKeys[static_cast<size_t>(r.heldCount++)] = scanCode;
  } else {
    // A key held before the recording started has no press to match.
    const auto held = r.heldKeys.begin() + r.heldCount;
    const auto found = std::find(r.heldKeys.begin(), held, scanCode);
    if (found == held) return kRecordError;
    std::copy(found + 1, held, found);
    *(held - 1) = 0;
    --r.heldCount;
    state = MacroStepState::KeyUp;
  }
  body.macVal[n] = ScanCodeToHidUsage(scanCode);
  body.macSta[n] = state;

  const Millis now = clock_.UtcTimeOfDay();
  Millis pause = now - r.lastEventTime;
  if (pause.count() < 0) pause += kOneDay;  // midnight passed
  pause = std::min(pause, kLongestRecordedPause);
  r.lastEventTime = now;
  if (n >= 1) body.macDly[n - 1] = static_cast<uint32_t>(pause.count());
  body.macDly[n] = kNewestStepDelay;
  body.extVal[n] = {};

  r.lastRecordedStep = n;
  body.num = static_cast<uint16_t>(n);  // the steps before the new one, until the commit
  r.stepIndex = n + 1;
  if (MacroExceedsDeviceBudget(body)) return kRecordOver;
  r.lastKeyMessage = message;
  r.lastScanCode = scanCode;
  return ScanCodeToKeyName(scanCode);
}

void MacroStore::CountRecordedSteps() {
  MacroRecord& body = current_.body;
  body.num = static_cast<uint16_t>(std::clamp(recorder_.stepIndex, 0, MaxMacroSteps));
  body.numXY = body.numWhl = body.numCpi = body.numMedia = 0;
  body.macRpt = 1;
}

bool MacroStore::CommitRecording(int group, int index) {
  CountRecordedSteps();
  MacroRecord& body = current_.body;
  // Slots behind the recording would keep the keys of an older, longer recording in the file.
  KeepOnlyKeySteps(body, body.num);
  std::string_view option = kOptCycleTimes;
  if (body.rptType == 0) option = kOptCycleUntilRelease;
  if (body.rptType == 1) option = kOptCycleUntilClick;
  const bool stored = SetLoopMode(group, index, option, 1);
  recorderHook.reset();
  return stored;
}

}  // namespace mousecfg
