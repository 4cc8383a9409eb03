// The main window on the Bluetooth link alone: the simulated library is the peer of a simulated
// mouse and no other mouse is plugged in.
#include <gtest/gtest.h>

#include <algorithm>

#include "main_window_fixture.h"
#include "platform/dui/ui_driver.h"
#include "platform/text/hex.h"
#include "sim/sim_ble_library.h"

namespace mousecfg {
namespace {

// Setting ble before Start makes the window use the simulated library. The destructor resets
// window first because the window is a base member and would otherwise outlive simBle and
// bleMouse.
class MainWindowBleTest : public MainWindowTest {
 protected:
  MainWindowBleTest() { ble = &simBle; }
  ~MainWindowBleTest() override { window.reset(); }

  // How often the library was handed a command with this sub-kind.
  int Sent(int command, int subKind) const {
    // Only the first six bytes of each hex report are decoded: byte 3 is counted as the command
    // and byte 5 as its sub-kind.
    int count = 0;
    for (const std::string& text : simBle.SentReports()) {
      std::array<std::uint8_t, 6> head{};
      HexTextToBytes(text, head);
      count += head[3] == command && head[5] == subKind;
    }
    return count;
  }

  // Declared before simBle, which is built on it, so the mouse exists first and is destroyed last.
  SimMouse bleMouse{""};
  SimBleLibrary simBle{bleMouse};
};

TEST_F(MainWindowBleTest, ConnectsAtStartAndSynchronisesTheProfileOnce) {
  Start();
  ASSERT_TRUE(PumpUntil([&] { return window->Link().BleLinkActive == 1 && window->Connected == 1; }));
  // Two sends of command 0x02 with sub-kind 1 make one synchronisation.
  ASSERT_TRUE(PumpUntil([&] { return Sent(0x02, 1) >= 2; })) << "the profile's stamp and the new one";
  ASSERT_TRUE(PumpUntilIdle());
  // Twenty more pumps give a second synchronisation the chance to start; the busy flag and the
  // exact count of 2 below show none did.
  for (int i = 0; i < 20; ++i) loop.PumpPending();  // a second synchronisation would start here
  EXPECT_FALSE(Page().deviceBusy);

  EXPECT_EQ(simBle.Connections().size(), 1u);
  EXPECT_EQ(simBle.Connections()[0].deviceNames, "MouseA Wired") << "the first record's name";
  EXPECT_EQ(Sent(0x02, 1), 2) << "one synchronisation";
  EXPECT_EQ(Sent(0x03, 0), 0) << "no report rate over Bluetooth";
  const SimMouseState mouse = bleMouse.State();
  const int profile = Record().curporfile;
  EXPECT_EQ(mouse.currentProfile, profile);
  // Stamps are held as two bytes per profile, high byte first: for profile p the bytes are 2p and
  // 2p+1, so 0x01 and 0x2C make 300.
  EXPECT_EQ(mouse.profileStamps[2 * profile] * 256 + mouse.profileStamps[2 * profile + 1],
            Record().profileStamps[profile]);
  EXPECT_EQ(window->keptMessageBox.get(), nullptr);
  EXPECT_EQ(window->Ble().bleBatteryPending, 0) << "the link-state answer came";
}

TEST_F(MainWindowBleTest, TheFifthFailedAttemptShowsABoxThatEndsTheProgramWhenConfirmed) {
  // With five failures queued and sixty simulated seconds pumped, exactly five attempts are made
  // and the box comes after the fifth.
  simBle.FailNextConnects(5);
  Start();
  for (int second = 0; second < 60; ++second) {
    loopClock.Advance(Millis{1000});
    loop.PumpPending();
  }
  EXPECT_EQ(simBle.Connections().size(), 5u);
  CMsgWnd* box = window->keptMessageBox.get();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsWindowVisible());
  EXPECT_EQ(box->GetPaintManager().FindControl("MessageText")->GetText(),
            IniReadString(window->languageFilePath, "Mouse", "BleConnectErr"));
  const RECT main = window->GetWindowRect();
  const RECT shown = box->GetWindowRect();
  // For example, a window at left 100 and 800 wide with a 400-wide box gives 100 + (800 - 400) / 2
  // = 300.
  EXPECT_EQ(shown.left, main.left + (main.Width() - shown.Width()) / 2) << "centred over the window";

  UiDriver ui(loop);
  ASSERT_TRUE(ui.Click(*box, "confirm_btn"));
  // Confirming the box asks the loop to quit, which ends the program.
  EXPECT_TRUE(PumpUntil([&] { return loop.QuitRequested(); }));
}

TEST_F(MainWindowBleTest, WithoutALibraryStartsWithoutBoxOrAttemptAndTheCableWorks) {
  // With no library, the cable alone must carry the connection and no Bluetooth attempt may start.
  ble = nullptr;
  PlugCable();
  ::testing::internal::CaptureStderr();
  Start();
  const std::string said = ::testing::internal::GetCapturedStderr();
  const auto first = said.find("Bluetooth: no library");
  EXPECT_NE(first, std::string::npos);
  // find and rfind agree only when the text occurs exactly once.
  EXPECT_EQ(first, said.rfind("Bluetooth: no library")) << "said once";
  EXPECT_TRUE(simBle.Connections().empty());
  EXPECT_EQ(window->keptMessageBox.get(), nullptr);
  EXPECT_FALSE(window->Ble().AttemptRunning());
  EXPECT_EQ(window->Connected, 1);
  EXPECT_EQ(window->ConnectionMode, kCableConnection);
}

}  // namespace
}  // namespace mousecfg
