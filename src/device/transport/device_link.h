#pragma once
// The device link's shared state and the command transport beneath both dispatchers.
//
// Every exchange with the mouse is one command: command byte, sequence byte, sub-kind, 16-bit
// value and up to 32 payload bytes, framed into the 41-byte feature report 6 and set on the
// write collection, or, while the Bluetooth link is up, handed to the Bluetooth library as
// hex text. A read is the command with bit 7 set, after which report 6 is polled until the
// mouse has put its answer there (byte 8 = answer length, answer from byte 9).
//
// One DeviceLink exists in the program (and a fresh one in each test). Requests use the
// request block one at a time: hold RequestMutex from staging until the answer is taken.
//
// A request whose transfer finds the mouse gone (its device node removed, the simulated mouse
// unplugged) or that began on the Bluetooth link when the link goes down sends and gets nothing
// more and waits no more pauses: its caller learns it from RequestFoundDeviceGone() and stops
// rather than writing to nothing. Any other failure leaves the request going, as a mouse that answers slowly
// may still take the next command.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "device/transport/device_request.h"
#include "platform/ble/ble_link.h"
#include "platform/hid/hid_backend.h"
#include "platform/time/clock.h"

namespace mousecfg {

inline constexpr std::size_t kFeatureReportSize = 41;
inline constexpr std::uint8_t kCommandReportId = 6;
inline constexpr std::size_t kMaxCommandPayload = 32;
inline constexpr std::size_t kCommandBlockSize = 64;
inline constexpr std::uint8_t kReadBit = 0x80;
// In a report 6 got back: byte 8 is the answer's length, the answer starts at byte 9.
inline constexpr std::size_t kAnswerLengthByte = 8;
inline constexpr std::size_t kAnswerStart = 9;

// Pacing of the protocol.
inline constexpr Millis kDelayBeforeCommand{30};
inline constexpr Millis kDelayAfterReport{50};
inline constexpr Millis kReplyPollDelay{80};
inline constexpr int kReadTries = 5;

using FeatureReport = std::array<std::uint8_t, kFeatureReportSize>;

// Where sends go: the Bluetooth library, or the write handle of a HID device.
struct LinkRoute {
  bool bluetooth = false;
  HidHandle write = kNoHidHandle;
  bool operator==(const LinkRoute&) const = default;
};

class DeviceLink {
 public:
  // ble may be null: no Bluetooth library, as when it is not Present().
  DeviceLink(HidBackend& hid, IBleLink* ble, Clock& clock);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  DeviceRequestBlock DeviceRequest;
  std::mutex RequestMutex;

  // While 0, every send and receive is refused. Only OpenHidDevice changes it.
  std::atomic<int> DeviceOpenFlag{1};
  // Non-zero while the Bluetooth link is up: sends go to the Bluetooth library as text.
  std::atomic<int> BleLinkActive{0};
  bool OnBluetooth() const { return BleLinkActive != 0; }
  LinkRoute Route() const {
    return OnBluetooth() ? LinkRoute{true, kNoHidHandle} : LinkRoute{false, HidWriteHandle};
  }
  std::atomic<HidHandle> HidWriteHandle{kNoHidHandle};  // feature reports
  std::atomic<HidHandle> HidReadHandle{kNoHidHandle};   // input reports

  // Starts a request: forgets whether the last one found the mouse gone and notes whether it
  // begins on the Bluetooth link. The dispatchers call it first; RequestMutex is held.
  void BeginRequest();
  // Whether a transfer of the current request found the mouse gone.
  bool RequestFoundDeviceGone() const { return requestDeviceGone_; }

  // Waits 30 ms, frames the command into DeviceCommandBlock under the next sequence number and
  // sends length + 8 block bytes. payload may be null (zero payload). A payload longer than
  // 32 bytes sends nothing, waits nothing and gives 0.
  int SendDeviceCommand(std::uint8_t command, std::uint8_t subKind, std::uint16_t value, std::size_t length,
                        const std::uint8_t* payload);
  // Sends report 6 made of the first n block bytes; 1 done, 0 failed (on Bluetooth the
  // library's result). A failed set says its cause on the debug output. Refused without waiting when
  // DeviceOpenFlag is 0, n > 40 or the request found the mouse gone; otherwise waits 50 ms after
  // the send, unless the send itself found the mouse gone.
  int SendFeatureReport(const std::uint8_t* block, std::size_t n);
  // Gets report 6 from the write collection (also while Bluetooth is up): 1 done, 0 failed
  // (the cause then on the debug output).
  int ReceiveFeatureReport(FeatureReport& reply);
  // The polling read: up to 5 tries of send, wait 80 ms, get; an empty reply waits 80 ms more.
  // 1 when an answer came and could be got (it is then in reply), else 0.
  int ReadCommand(std::uint8_t command, std::uint8_t subKind, std::uint16_t value, std::size_t length,
                  FeatureReport& reply);

  // Opens the first device with these ids (and product name, unless empty) that shows both
  // vendor collections; the handles become HidReadHandle and HidWriteHandle. Returns the new
  // DeviceOpenFlag: 1 only when both are open. A path that cannot be opened says its cause on
  // the debug output.
  int OpenHidDevice(int productId, int vendorId, const std::string& productName);
  // Closes the handles OpenHidDevice opened and forgets all handles; returns 1.
  int CloseHidDevice();
  // Makes the handles of a catalogue record the transport's. They stay the record's: the link
  // never closes them.
  void UseRecordHandles(HidHandle read, HidHandle write);

  // Sends a report text through the Bluetooth library: its 16-bit result, 0 without a library
  // or when the call fails.
  int SendBleText(const std::string& text);
  bool HasBleLibrary() const { return ble_ != nullptr && ble_->Present(); }
  IBleLink* BleLibrary() { return HasBleLibrary() ? ble_ : nullptr; }
  // Waits duration on the link's clock. A pause that follows another back to back (nothing sent to
  // or read from the mouse since, and the last one over only a moment ago) runs on from where that
  // one was due to end, so the thread's late wake-up from one does not lengthen the next; the
  // time the mouse sees between two reports is never shorter than the pauses between them.
  void Pause(Millis duration);

  // The sequence byte the last command carried (0 before the first), and where it stands next.
  std::uint8_t CommandSequenceNow() const { return CommandSequence; }
  void ResetCommandSequence(std::uint8_t value) { CommandSequence = value; }

 private:
  // Notes a failed HID transfer's cause for the request; true when it is the mouse's absence.
  bool NoteHidFailure();
  // Whether the request has found the mouse gone, noting it once the Bluetooth link it began on is
  // down.
  bool RequestMouseGone();

  // Opens path, saying why on the debug output when it cannot.
  HidHandle OpenPath(const std::string& path, HidOpenMode mode);
  void ReplaceHandles(HidHandle read, HidHandle write, bool owned);
  void CloseOwnedHandles();

  HidBackend& hid_;
  IBleLink* ble_;
  Clock& clock_;
  // When the last pause was due to end, while nothing has been exchanged with the mouse since.
  std::optional<FineTime> pauseEnd_;
  bool ownsHandles_ = false;  // OpenHidDevice opened HidReadHandle and HidWriteHandle
  // The current request's (RequestMutex guards them): found the mouse gone; began on the Bluetooth
  // link.
  bool requestDeviceGone_ = false;
  bool requestOnBluetooth_ = false;
  std::array<std::uint8_t, kCommandBlockSize> DeviceCommandBlock{};
  // Incremented before every command, so the first one carries 1; wraps after 255.
  std::uint8_t CommandSequence = 0;
};

}  // namespace mousecfg
