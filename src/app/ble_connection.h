#pragma once
// The main window's side of the Bluetooth LE link. BleConnection looks for the library at
// start-up, starts connection attempts (the product names of the first catalogue record handed to
// the library through the request block) and handles every event the library reports as
// WM_BleEvent: link up and down, failed attempts and their retries, key reports, read answers, the
// battery level and link resets.
//
// A failed attempt is followed by the next one after kBleRetryWait, a delayed WM_BleConnectRequest
// on the window's loop, so the window goes on handling messages meanwhile; while the wait runs the
// callers that leave a running attempt alone leave it alone too. The kBleConnectFailureLimit-th
// failure counted shows a box that ends the program when confirmed, and counting starts again.
//
// Owned by the main window, which it reaches through BleLinkWindow. UI thread only: the library's
// events and the input threads' requests come as messages.
#include <cstdint>
#include <string>
#include <vector>

#include "device/apply/apply_page.h"
#include "device/ble/ble_battery.h"
#include "device/catalogue/device_record.h"
#include "device/input/key_report_processor.h"
#include "device/transport/device_link.h"
#include "platform/ble/ble_link.h"
#include "platform/dui/window.h"
#include "platform/time/clock.h"

namespace mousecfg {

inline constexpr Millis kBleRetryWait{10000};
inline constexpr int kBleConnectFailureLimit = 5;
// wParam of WM_BleConnectRequest: an input thread asks (0), or the retry wait is over (lParam:
// which wait).
inline constexpr WPARAM kBleConnectAsked = 0;
inline constexpr WPARAM kBleRetryDue = 1;
inline constexpr const char* kBleConnectFailedText = "蓝牙连接失败，重启软件";

// What the link needs of the main window.
class BleLinkWindow {
 public:
  virtual ~BleLinkWindow() = default;
  // Where the library reports its events (the window posts each as WM_BleEvent).
  virtual BleEventSink& BleEvents() = 0;
  // Posts the message to the window after delay on its loop's clock.
  virtual void PostAfter(Millis delay, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The window's Connected flag.
  virtual bool DeviceConnected() const = 0;
  // The link is up and no device was connected: Connected becomes 1 and the window takes the
  // Bluetooth link as its device (OnBleLinkUp).
  virtual void TakeBleLink() = 0;
  // The link went down: Connected becomes 0 and the window chooses its device again.
  virtual void DropBleLink() = 0;
  virtual void ShowBattery(const BatteryDisplay& battery) = 0;
  virtual void ShowCharging(bool charging) = 0;
  // The page's DPI view and sensor options after the chip index came.
  virtual void RefreshAdvancedPage() = 0;
  // The DPI toast's level bar reaches maximum.
  virtual void SetDpiToastMax(int maximum) = 0;
  virtual void ShowSensorOptionsByChip() = 0;
  // Closes the kept message box and keeps a new one with the text; confirming it ends the program.
  virtual void ShowQuittingBox(const std::string& text) = 0;
  // What the box says when the connection failed for good, in the language shown.
  virtual std::string BleConnectFailedText() const { return kBleConnectFailedText; }
};

// What BleConnection works on; all of it outlives it.
struct BleConnectionParts {
  BleLinkWindow& window;
  DeviceLink& link;
  ApplyPage& page;  // the answers' targets, the device image and deviceBusy
  KeyReportProcessor& keyReports;
  const std::vector<DeviceRecord>& catalogue;
};

class BleConnection {
 public:
  explicit BleConnection(BleConnectionParts parts);

  // 1 when there is a Bluetooth library, else 0 (said once on the debug output).
  int RegisterBleLibrary();
  // Starts an attempt: nothing without a library (said once per run), while the link is up or
  // with an empty catalogue. A call to the library that fails ends the attempt at once.
  void ConnectBle();
  // WM_BleConnectRequest.
  void OnConnectRequest(WPARAM wParam, LPARAM lParam);
  // WM_BleEvent: the event's code and payload text.
  void OnBleEvent(int code, const std::string& payload);
  // An attempt runs or waits for its retry: callers that must not start a second one skip.
  bool AttemptRunning() const { return bleConnectRunning != 0 || retryWaiting_ != 0; }

  int bleRegistered = 0;
  int bleConnectRunning = 0;
  std::uint8_t bleRetryCount = 0;  // failures toward the limit; kept across links
  int bleBatteryPending = 0;       // the next link-state answer shows the battery

 private:
  void OnConnectFailed();
  void OnLinkReset();
  void OnReadAnswer(const std::string& payload, int kind);
  void SayNoLibraryOnce();

  BleConnectionParts parts_;
  LPARAM retryWaiting_ = 0;  // the wait whose end starts the next attempt; 0: none
  LPARAM lastRetry_ = 0;
  bool noLibrarySaid_ = false;
};

// The library's event as WM_BleEvent to the window, from any thread: lParam the code, the payload
// text owned by the message.
void PostBleEvent(WindowHandle window, std::uint32_t messageNumber, int code, std::string payload);
// Hands WM_BleEvent and WM_BleConnectRequest, being handled by window, to connection; false for
// any other message.
bool HandleBleMessage(BleConnection& connection, const CWindowWnd& window, UINT message, WPARAM wParam,
                      LPARAM lParam);

}  // namespace mousecfg
