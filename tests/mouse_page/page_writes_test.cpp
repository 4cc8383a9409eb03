// The path of an edit: a function chosen for a key goes into the record, onto its button and,
// when no device operation runs, to the mouse; otherwise it waits in the record for the apply
// button. The apply button saves and writes, and leaves a running write alone.
#include <gtest/gtest.h>

#include "config/files/mouse_config_file.h"
#include "mouse_page/page_bench.h"

namespace mousecfg {
namespace {

constexpr KeyFunctionCode kForward = 5;
// The chooser's tab and item of each function the tests choose.
constexpr std::pair<const char*, const char*> kMuteItem{"opt_MouseKey_Media", "ItemValue36_Mute"};
constexpr std::pair<const char*, const char*> kForwardItem{"opt_MouseKey_Mouse", "ItemValue5_Forward"};
constexpr std::pair<const char*, const char*> kMiddleItem{"opt_MouseKey_Mouse", "ItemValue2_MiddleClick"};

class PageWritesTest : public PageTest {
 protected:
  PageWritesTest() { Start(); }

  DeviceKeyAction MouseKeyAction(int profile, int position) const {
    return mouse.State().profiles[static_cast<size_t>(profile)].keyActions[static_cast<size_t>(position)];
  }
  // The code the saved configuration file holds for a key of a profile.
  int SavedCode(int key, int profile) const {
    const auto text = ReadWholeFile(DeviceFolder() / "Config" / kMouseConfigFileName);
    const Json saved = Json::parse(text.value_or("{}"), nullptr, false);
    return saved["mouseconfig"]["mousekey"][KeyButtonName(key)][profile].get<int>();
  }
  // Selects the key and chooses a function for it in the chooser.
  void ChooseFor(int key, std::pair<const char*, const char*> item) {
    ASSERT_TRUE(ui.Click(window, KeyButtonName(key)));
    ASSERT_TRUE(Choose(item.first, item.second));
    loop.PumpPending();
  }
};

TEST_F(PageWritesTest, AChosenFunctionIsWrittenAtOnceToTheBankOfItsKey) {
  struct Case {
    int key;
    int profile;
    int kind;
  };
  for (const Case& c : {Case{3, 0, ReqKeyAction}, Case{19, 1, ReqExtraKeyAction}}) {
    SCOPED_TRACE(c.key);
    PageBench bench;
    bench.Start();
    bench.page.SelectProfile(c.profile);
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(c.key)));
    ASSERT_TRUE(bench.Choose(kMuteItem.first, kMuteItem.second));
    bench.loop.PumpPending();
    EXPECT_EQ(bench.Control(KeyButtonName(c.key))->GetText(), "Mute");
    EXPECT_EQ(bench.MessagesOf(WM_DeviceWrite),
              (std::vector<BenchMessage>{{WM_DeviceWrite, static_cast<WPARAM>(c.kind), c.profile}}));
    ASSERT_TRUE(bench.Settle());
    const SimProfile written = bench.mouse.State().ActiveProfile();  // key writes go to the mouse's profile
    const SimKeyAction action = c.key < 18 ? written.keyActions[c.key] : written.extraKeyActions[c.key - 18];
    EXPECT_EQ(action, FixedKeyAction(kMute));
  }
}

TEST_F(PageWritesTest, AChooserThatAppliedNothingChangesNothingOnThePage) {
  const std::string caption = Control(KeyButtonName(3))->GetText();
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  Record().keyMaps[0].at(KeyButtonName(3)) = Binding(kMute, "Mute");
  window.PostMessage(WM_KeyFunctionChosen, 1, 0);
  loop.PumpPending();
  EXPECT_EQ(Control(KeyButtonName(3))->GetText(), caption);
  EXPECT_TRUE(MessagesOf(WM_DeviceWrite).empty());
}

TEST_F(PageWritesTest, AnEditWhileBusyStaysInTheRecordUntilTheApplyButton) {
  struct Case {
    const char* name;
    std::atomic<bool> ApplyPage::*flag;
  };
  for (const Case& c : {Case{"a device operation runs", &ApplyPage::deviceBusy},
                        Case{"a profile switch waits", &ApplyPage::profileSwitchPending}}) {
    SCOPED_TRACE(c.name);
    PageBench bench;
    bench.Start();
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(2)));
    ASSERT_TRUE(bench.Choose(kMiddleItem.first,
                             kMiddleItem.second));  // a key write: the last write asked for is of keys
    ASSERT_TRUE(bench.Settle());
    bench.window.messages.clear();

    bench.page.*c.flag = true;
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(3)));
    ASSERT_TRUE(bench.Choose(kForwardItem.first, kForwardItem.second));
    bench.loop.PumpPending();
    EXPECT_EQ(bench.Record().keyMaps[0].at(KeyButtonName(3)).functionCode, kForward);
    EXPECT_EQ(bench.Control(KeyButtonName(3))->GetText(), "Forward");
    EXPECT_TRUE(bench.MessagesOf(WM_DeviceWrite).empty());
    EXPECT_NE(bench.mouse.State().profiles[0].keyActions[3], FixedKeyAction(kForward));

    bench.page.*c.flag = false;
    ASSERT_TRUE(bench.ui.Click(bench.window, "btn_Mouse_Apply"));
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(bench.mouse.State().profiles[0].keyActions[3], FixedKeyAction(kForward));
  }
}

TEST_F(PageWritesTest, TheApplyButtonSavesTellsTheMacroPageAndWritesThePartOfTheLastWrite) {
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  page.deviceBusy = true;  // the edit stays in the record
  ASSERT_TRUE(Choose(kMuteItem.first, kMuteItem.second));
  loop.PumpPending();
  page.deviceBusy = false;
  page.pendingKind = ReqKeyAction;
  ASSERT_TRUE(ui.Click(window, "btn_Mouse_Apply"));
  EXPECT_EQ(SavedCode(3, 0), kMute);
  EXPECT_EQ(MessagesOf(WM_MacroBindingsChanged),
            (std::vector<BenchMessage>{{WM_MacroBindingsChanged, 1, 0}}));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MouseKeyAction(0, 3), FixedKeyAction(kMute));
  EXPECT_TRUE(MessagesOf(WM_DeviceWrite).empty()) << "the button starts its write itself";
}

TEST_F(PageWritesTest, DuringAWriteTheApplyButtonOnlySavesAndTheWriteSendsWhatItStartedWith) {
  connectionMode = kDongleConnection;  // each setting is sent three times
  HoldProtocolWaits();
  ChooseFor(3, kMuteItem);
  ASSERT_TRUE(PumpUntilWriteWaits());
  ASSERT_TRUE(
      Choose(kForwardItem.first, kForwardItem.second));  // while the write runs: only the record takes it
  loop.PumpPending();
  ASSERT_TRUE(ui.Click(window, "btn_Mouse_Apply"));
  EXPECT_EQ(SavedCode(3, 0), kForward);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(KeyActionsSent(0x04, 3), std::vector<DeviceKeyAction>(3, FixedKeyAction(kMute)));
  EXPECT_EQ(MouseKeyAction(0, 3), FixedKeyAction(kMute));
  EXPECT_EQ(MessagesOf(WM_DeviceWrite).size(), 1u);
}

TEST_F(PageWritesTest, AWriteEndingDuringAPageUpdateLeavesThePageIdleForTheNextEdit) {
  HoldProtocolWaits();
  ChooseFor(3, kMuteItem);
  ASSERT_TRUE(PumpUntilWriteWaits());
  {
    MousePage::PageUpdate update(page);
    EXPECT_FALSE(page.Idle());
    ASSERT_TRUE(Settle());  // the write ends and lets go of the device
  }
  EXPECT_FALSE(page.deviceBusy);
  EXPECT_TRUE(page.Idle());
  ASSERT_TRUE(Choose(kForwardItem.first, kForwardItem.second));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MessagesOf(WM_DeviceWrite).size(), 2u);
  EXPECT_EQ(MouseKeyAction(0, 3), FixedKeyAction(kForward));
}

}  // namespace
}  // namespace mousecfg
