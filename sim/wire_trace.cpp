#include "sim/wire_trace.h"

namespace mousecfg {

int TracingHidBackend::SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) {
  const int result = inner_.SetFeatureReport(handle, report, length);
  observer_({result < 0 ? WireEvent::kSetFail : WireEvent::kSet,
             clock_.Now(),
             std::vector<std::uint8_t>(report, report + length),
             {}});
  return result;
}

int TracingHidBackend::GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) {
  const int result = inner_.GetFeatureReport(handle, report, length);
  observer_({result < 0 ? WireEvent::kGetFail : WireEvent::kGet,
             clock_.Now(),
             std::vector<std::uint8_t>(report, report + length),
             {}});
  return result;
}

std::optional<std::int16_t> TracingBleLink::SendReport(const std::string& reportText) {
  observer_({WireEvent::kBle, clock_.Now(), {}, reportText});
  return inner_.SendReport(reportText);
}

}  // namespace mousecfg
