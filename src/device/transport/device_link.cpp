#include "device/transport/device_link.h"

#include <algorithm>
#include <string>

#include "device/transport/vendor_interfaces.h"
#include "platform/debug/debug_output.h"
#include "platform/text/hex.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

// A pause that starts less than this after the last one ended follows it back to back.
constexpr FineTime kBackToBack = Millis{1};

}  // namespace

DeviceLink::DeviceLink(HidBackend& hid, IBleLink* ble, Clock& clock) : hid_(hid), ble_(ble), clock_(clock) {}

DeviceLink::~DeviceLink() { CloseOwnedHandles(); }

void DeviceLink::BeginRequest() {
  requestDeviceGone_ = false;
  requestOnBluetooth_ = OnBluetooth();
}

int DeviceLink::SendDeviceCommand(std::uint8_t command, std::uint8_t subKind, std::uint16_t value,
                                  std::size_t length, const std::uint8_t* payload) {
  if (length > kMaxCommandPayload || RequestMouseGone()) return 0;
  Pause(kDelayBeforeCommand);
  DeviceCommandBlock.fill(0);
  ++CommandSequence;
  DeviceCommandBlock[2] = command;
  DeviceCommandBlock[3] = CommandSequence;
  DeviceCommandBlock[4] = subKind;
  DeviceCommandBlock[5] = static_cast<std::uint8_t>(value % 256);
  DeviceCommandBlock[6] = static_cast<std::uint8_t>(value / 256);
  DeviceCommandBlock[7] = static_cast<std::uint8_t>(length);
  if (payload != nullptr) std::copy_n(payload, length, DeviceCommandBlock.begin() + 8);
  return SendFeatureReport(DeviceCommandBlock.data(), length + 8);
}

void DeviceLink::Pause(Millis duration) {
  const FineTime now = clock_.FineNow();
  const bool backToBack = pauseEnd_ && now - *pauseEnd_ < kBackToBack;
  const FineTime deadline = (backToBack ? *pauseEnd_ : now) + duration;
  clock_.SleepUntil(deadline);
  pauseEnd_ = deadline;
}

bool DeviceLink::RequestMouseGone() {
  if (!requestDeviceGone_ && requestOnBluetooth_ && !OnBluetooth()) {
    DebugOutput("nothing more sent: the Bluetooth link went down");
    requestDeviceGone_ = true;
  }
  return requestDeviceGone_;
}

bool DeviceLink::NoteHidFailure() {
  if (hid_.LastErrorCause() == HidErrorCause::kDeviceGone) requestDeviceGone_ = true;
  return requestDeviceGone_;
}

int DeviceLink::SendFeatureReport(const std::uint8_t* block, std::size_t n) {
  if (DeviceOpenFlag == 0 || n >= kFeatureReportSize || RequestMouseGone()) return 0;
  pauseEnd_.reset();
  FeatureReport report{kCommandReportId};
  std::copy_n(block, n, report.begin() + 1);
  int result = 0;
  if (!OnBluetooth()) {
    if (hid_.SetFeatureReport(HidWriteHandle, report.data(), report.size()) >= 0) {
      result = 1;
    } else {
      DebugOutput("report 6 not set: " + hid_.LastError());
      if (NoteHidFailure()) return 0;  // nothing more can reach it: no pause for it
    }
  } else {
    result = SendBleText(FormatHexBytes(report) + " ");
    if (result <= 0) {
      DebugOutput("report 6 not sent: " + (HasBleLibrary()
                                               ? "the Bluetooth library gave " + std::to_string(result)
                                               : std::string("no Bluetooth library")));
    }
  }
  Pause(kDelayAfterReport);
  return result;
}

int DeviceLink::SendBleText(const std::string& text) {
  if (!HasBleLibrary()) return 0;
  return ble_->SendReport(text).value_or(0);
}

int DeviceLink::ReceiveFeatureReport(FeatureReport& reply) {
  if (DeviceOpenFlag == 0 || RequestMouseGone()) return 0;
  pauseEnd_.reset();
  reply[0] = kCommandReportId;
  if (hid_.GetFeatureReport(HidWriteHandle, reply.data(), reply.size()) < 0) {
    DebugOutput("report 6 not got: " + hid_.LastError());
    NoteHidFailure();
    return 0;
  }
  return 1;
}

int DeviceLink::ReadCommand(std::uint8_t command, std::uint8_t subKind, std::uint16_t value,
                            std::size_t length, FeatureReport& reply) {
  for (int attempt = 0; attempt < kReadTries && !requestDeviceGone_; ++attempt) {
    SendDeviceCommand(command | kReadBit, subKind, value, length, nullptr);
    if (requestDeviceGone_) break;
    Pause(kReplyPollDelay);
    reply.fill(0);
    const int got = ReceiveFeatureReport(reply);
    if (reply[8] != 0) return got;
    if (requestDeviceGone_) break;
    Pause(kReplyPollDelay);
  }
  return 0;
}

int DeviceLink::OpenHidDevice(int productId, int vendorId, const std::string& productName) {
  DeviceOpenFlag = 0;
  std::vector<HidInterfaceInfo> interfaces = hid_.Enumerate();
  if (interfaces.size() > kMaxInterfacesScanned) interfaces.resize(kMaxInterfacesScanned);
  const std::string wantedName = AnsiToUtf8(productName);
  const auto candidates = FindVendorInterfaces(interfaces, [&](const HidInterfaceInfo& info) {
    return info.vendorId == vendorId && info.productId == productId &&
           (wantedName.empty() || info.productString == wantedName);
  });
  for (const VendorInterfacePaths& paths : candidates) {
    const HidHandle read = OpenPath(paths.readPath, HidOpenMode::kRead);
    if (!IsOpenHidHandle(read)) continue;
    const HidHandle write = OpenPath(paths.writePath, HidOpenMode::kWrite);
    if (!IsOpenHidHandle(write)) {
      hid_.Close(read);
      continue;
    }
    ReplaceHandles(read, write, true);
    DeviceOpenFlag = 1;
    break;
  }
  return DeviceOpenFlag;
}

HidHandle DeviceLink::OpenPath(const std::string& path, HidOpenMode mode) {
  const HidHandle handle = hid_.Open(path, mode);
  if (!IsOpenHidHandle(handle)) DebugOutput("cannot open " + path + ": " + hid_.LastError());
  return handle;
}

int DeviceLink::CloseHidDevice() {
  ReplaceHandles(kNoHidHandle, kNoHidHandle, false);
  return 1;
}

void DeviceLink::UseRecordHandles(HidHandle read, HidHandle write) { ReplaceHandles(read, write, false); }

void DeviceLink::ReplaceHandles(HidHandle read, HidHandle write, bool owned) {
  CloseOwnedHandles();
  HidReadHandle = read;
  HidWriteHandle = write;
  ownsHandles_ = owned;
}

void DeviceLink::CloseOwnedHandles() {
  if (!ownsHandles_) return;
  hid_.Close(HidReadHandle);
  hid_.Close(HidWriteHandle);
  ownsHandles_ = false;
}

}  // namespace mousecfg
