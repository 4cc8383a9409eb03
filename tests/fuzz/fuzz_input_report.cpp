// The mouse's input reports: the first input byte says whether the record is a cable device
// (bit 0); the rest is a run of 15-byte reports given to the processor one by one. Bit 0 of a
// report's last byte has the dispatch thread take one event. The event queue never holds more
// than its capacity.
#include <algorithm>

#include "device/input/key_report_processor.h"
#include "fuzz_support.h"
#include "immediate_window.h"
#include "platform/ini/ini.h"

namespace mousecfg {
namespace {

constexpr size_t kReportLength = 15;

// Page key k is bound to one function of each kind in turn (DPI, profile, lighting, rate, none).
class RotatingKeys final : public KeyFunctionSource {
 public:
  KeyFunctionCode KeyFunctionOf(int pageKeyIndex) const override {
    static constexpr KeyFunctionCode kCodes[] = {6, 22, 16, 10, 0, 11, 26, 21};
    return kCodes[static_cast<unsigned>(pageKeyIndex) % std::size(kCodes)];
  }
  bool IsDpiLevelEnabled(int level) const override { return level % 2 == 1; }
};

}  // namespace
}  // namespace mousecfg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  if (size == 0) return 0;
  static const ProgramFolder folder = [] {
    // The sample mouse's key and lighting maps alone: the first key release of each input reads
    // them, the later ones find the file unchanged.
    const fs::path sample = MOUSECFG_SOURCE_RES "/MouseVanta/MouseA/Config/DeviceFeature.ini";
    std::string maps;
    for (const char* section : {"KEYMAP", "LEDMAP"}) {
      maps += "[" + std::string(section) + "]\n";
      for (const auto& [key, value] : IniReadSection(sample, section)) maps += key + "=" + value + "\n";
    }
    const fs::path root = fuzz::Scratch() / "input_report";
    fuzz::WriteBytes(root / "res/MouseVanta/MouseA/Config/DeviceFeature.ini", maps);
    return ProgramFolder(root);
  }();
  DeviceEventQueue queue;
  KeyAndLedMaps maps;
  RotatingKeys keys;
  fuzz::ImmediateWindow window;
  std::atomic<int> bleLinkActive{0};
  KeyReportProcessor processor(queue, maps, keys, window, folder, bleLinkActive);
  const InputRecordInfo record{kDevTypeMouse, data[0] & 1, "MouseA"};

  for (size_t at = 1; at < size; at += kReportLength) {
    const std::span<const uint8_t> report(data + at, std::min(kReportLength, size - at));
    processor.OnInputReport(0, record, report);
    FUZZ_CHECK(queue.Size() <= DeviceEventQueue::kCapacity);
    if (report.size() == kReportLength && (report.back() & 1) != 0 && queue.Size() > 0) queue.PopFront();
  }
  return 0;
}
