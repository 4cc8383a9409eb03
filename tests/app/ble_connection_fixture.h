#pragma once
// BleConnection in a small host window standing for the main window: the simulated Bluetooth
// library is the peer of the apply page's simulated mouse, the library's events arrive as
// WM_BleEvent on a message loop whose manual clock only moves when a test moves it, and what the
// connection asks of the window is noted in `calls` (the battery shown on a few battery
// controls). The catalogue's first record names the mouse "MouseA BT" and "MouseA LE" and has the
// device folder of the key report fixture, whose processor turns key reports into device events
// (taken by Drain) by the key functions of its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/battery_controls.h"
#include "app/ble_connection.h"
#include "device/apply_fixture.h"
#include "device/key_report_fixture.h"
#include "platform/dui/dialog_builder.h"
#include "platform/text/hex.h"
#include "ui/main_window_messages.h"

namespace mousecfg {

inline constexpr UINT kMarkerMessage = WM_USER + 1900;

inline constexpr const char* kBatterySkin = R"(<Window size="300,100"><VerticalLayout>
  <Progress name="battery_progress" forecolor="#FF000001"/>
  <Progress name="battery_progress2" bkcolor="#FF00FF00" forecolor="#FFFF0000"/>
  <Label name="battery_Text"/><Label name="in_charge" visible="false"/></VerticalLayout></Window>)";

class BleHostWindow final : public CWindowWnd, public BleLinkWindow, public BleEventSink {
 public:
  BleHostWindow() { skin.AttachDialog(CDialogBuilder().CreateFromString(kBatterySkin, nullptr, &skin)); }
  std::string GetWindowClassName() const override { return "BleHost"; }

  void OnBleEvent(std::uint32_t messageNumber, int code, std::string payload) override {
    libraryEvents.push_back({Loop()->GetClock().Now(), code});
    if (!dropLibraryEvents) PostBleEvent(GetHWND(), messageNumber, code, std::move(payload));
  }

  BleEventSink& BleEvents() override { return *this; }
  void PostAfter(Millis delay, UINT message, WPARAM wParam, LPARAM lParam) override {
    Loop()->PostDelayed(delay, GetHWND(), message, wParam, lParam);
  }
  bool DeviceConnected() const override { return connected; }
  void TakeBleLink() override {
    connected = true;
    calls.push_back("TakeBleLink");
  }
  void DropBleLink() override {
    connected = false;
    calls.push_back("DropBleLink");
  }
  void ShowBattery(const BatteryDisplay& battery) override {
    calls.push_back("ShowBattery " + std::to_string(battery.level));
    ShowBatteryControls(skin, battery);
  }
  void ShowCharging(bool charging) override {
    calls.push_back(charging ? "ShowCharging 1" : "ShowCharging 0");
  }
  void RefreshAdvancedPage() override { calls.push_back("RefreshAdvancedPage"); }
  void SetDpiToastMax(int maximum) override { calls.push_back("SetDpiToastMax " + std::to_string(maximum)); }
  void ShowSensorOptionsByChip() override { calls.push_back("ShowSensorOptionsByChip"); }
  void ShowQuittingBox(const std::string& text) override { calls.push_back("box " + text); }

  struct LibraryEvent {
    Millis at;
    int code;
    bool operator==(const LibraryEvent&) const = default;
  };

  BleConnection* connection = nullptr;
  bool connected = false;
  bool dropLibraryEvents = false;  // as if the library never reported an outcome
  std::vector<std::string> calls;
  std::vector<LibraryEvent> libraryEvents;  // as the library reported them, at loop time
  std::vector<Millis> markersHandled;
  CPaintManagerUI skin;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (connection && HandleBleMessage(*connection, *this, message, wParam, lParam)) return 0;
    if (message == kMarkerMessage) markersHandled.push_back(Loop()->GetClock().Now());
    return CWindowWnd::HandleMessage(message, wParam, lParam);
  }
};

inline std::string SampleDeviceFeatures() {
  return ReadWholeFile(SampleDeviceFolder() / "Config/DeviceFeature.ini").value_or("");
}

class BleConnectionTest : public ApplyTest, protected KeyReportFixture {
 protected:
  BleConnectionTest() : KeyReportFixture(SampleDeviceFeatures()) {
    simBle.Bind(mouse);
    catalogue[0].DevName = {"MouseA BT", "MouseA LE"};
    catalogue[0].DevFolder = "MouseA";
    host.connection = &connection;
    EXPECT_NE(host.Create(kNoWindow, "ble host", WS_POPUP, 0), kNoWindow);
    connection.bleRegistered = connection.RegisterBleLibrary();
  }
  ~BleConnectionTest() override {
    host.connection = nullptr;
    host.DestroyWindow();
  }

  // Handles everything that is due now, also what that handling posts.
  void Pump() {
    while (loop.PumpPending() > 0) {
    }
  }
  // Moves the loop's clock second by second, handling what falls due each time.
  void RunFor(Millis span) {
    for (Millis done{0}; done < span; done += Millis{1000}) {
      loopClock.Advance(Millis{1000});
      Pump();
    }
  }
  // Connects and handles the link-up.
  void BringLinkUp() {
    connection.ConnectBle();
    Pump();
    ASSERT_EQ(link.BleLinkActive, 1);
  }
  std::vector<Millis> AttemptTimes() const {
    std::vector<Millis> times;
    for (const auto& event : host.libraryEvents)
      if (event.code == kBleLinkUp || event.code == kBleConnectFailed) times.push_back(event.at);
    return times;
  }
  int Boxes() const {
    return static_cast<int>(
        std::count(host.calls.begin(), host.calls.end(), std::string("box ") + kBleConnectFailedText));
  }
  void PostEvent(int code, std::string payload) {
    PostBleEvent(host.GetHWND(), WM_BleEvent, code, std::move(payload));
    Pump();
  }
  // The answer report of a read as the mouse gives it (kind without its read bit).
  static std::string AnswerText(std::uint8_t kind, const std::vector<std::uint8_t>& answer) {
    std::vector<std::uint8_t> report(kFeatureReportSize, 0);
    report[0] = kCommandReportId;
    report[3] = static_cast<std::uint8_t>(kReadBit | kind);
    report[kAnswerLengthByte] = static_cast<std::uint8_t>(answer.size());
    std::copy(answer.begin(), answer.end(), report.begin() + kAnswerStart);
    return FormatHexBytes(report, HexLetters::kUpper);
  }

  ManualClock loopClock;
  MessageLoop loop{loopClock};
  std::vector<DeviceRecord> catalogue = std::vector<DeviceRecord>(2);
  BleHostWindow host;
  BleConnection connection{{host, link, page, processor_, catalogue}};
};

}  // namespace mousecfg
