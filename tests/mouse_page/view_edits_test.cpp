// Every edit of the DPI, lighting and power views as a user makes it, in three situations: with
// nothing running the edit goes into the record and exactly one write of its part follows, after
// which the mouse holds that part as a whole write of the record would leave it; while a write
// runs or a profile switch waits, the record takes the edit and no write starts for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "mouse_page/mouse_parts.h"
#include "mouse_page/page_bench.h"
#include "pages/mouse/numbered_slots.h"

namespace mousecfg {
namespace {

constexpr int kChip = 6;              // a chip whose lift-off heights reach the mouse
constexpr int kFireKeyPosition = 11;  // the sample's fire key
constexpr DWORD kChosenColour = 0xFF123456;

// The three states an edit can arrive in; Prepare brings a fresh bench into one of them.
enum class Situation { kIdle, kWriteRunning, kSwitchPending };

// Gives the trace text and, with spaces turned into underscores, the instance names; the last
// return is reached only for a value outside the enum.
const char* NameOf(Situation situation) {
  switch (situation) {
    case Situation::kIdle:
      return "idle";
    case Situation::kWriteRunning:
      return "while a write runs";
    case Situation::kSwitchPending:
      return "while a profile switch waits";
  }
  return "";
}

// The part of the mouse a write kind addresses.
using MousePart = Bytes (*)(SimMouseState);
// Each of these projects the mouse state onto the bytes of one part, so the mouse after a one-part
// write can be compared with the mouse after a whole write. The per-profile ones read the profile
// the mouse is on.
Bytes DpiColours(SimMouseState s) { return BytesOf(s.ActiveProfile().dpiColors); }
Bytes ReportRate(SimMouseState s) { return {s.reportRate}; }
// The fire key's action followed by its macro stream, so a fire write must match on both.
Bytes FireKey(SimMouseState s) {
  Bytes bytes = BytesOf(s.ActiveProfile().keyActions[kFireKeyPosition]);
  const Bytes macro = BytesOf(s.ActiveProfile().macroStreams[kFireKeyPosition]);
  bytes.insert(bytes.end(), macro.begin(), macro.end());
  return bytes;
}
// All lighting blocks of the active profile, joined end to end.
Bytes Lighting(SimMouseState s) {
  Bytes bytes;
  for (const SimLightingBlock& block : s.ActiveProfile().lightingBlocks)
    bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}
Bytes Sensor(SimMouseState s) { return {s.sensor}; }
Bytes LiftOff(SimMouseState s) { return {s.liftOff}; }
Bytes MoveWake(SimMouseState s) { return BytesOf(s.miscOptions); }

using Field = std::function<std::int64_t(const MouseConfigRecord&)>;
// Each Field reads one value of profile 0 of the record, widened to std::int64_t, so every row
// compares before and after with one type.
template <class T>
Field DpiLevelField(int level, T DpiLevel::*field) {
  return [=](const MouseConfigRecord& r) {
    return static_cast<std::int64_t>(r.dpiProfiles[0].levels[level].*field);
  };
}
// Follows cruseldpi at each call, so it reads the gear of whichever level is current at that
// moment, not of a fixed level.
Field CurrentGear() {
  return [](const MouseConfigRecord& r) { return r.dpiProfiles[0].levels[r.dpiProfiles[0].cruseldpi].gear; };
}
Field DpiProfileField(int DpiProfile::*field) {
  return [=](const MouseConfigRecord& r) { return r.dpiProfiles[0].*field; };
}
Field LedModeField(int mode, int LedModeSettings::*field) {
  return [=](const MouseConfigRecord& r) { return r.ledModes[0][mode].*field; };
}
Field LedColourEnabled(int mode, int slot) {
  return [=](const MouseConfigRecord& r) { return r.ledModes[0][mode].colours[slot].enabled; };
}
Field LedColour(int mode, int slot) {
  return [=](const MouseConfigRecord& r) { return r.ledModes[0][mode].colours[slot].colour; };
}
Field RecordField(int MouseConfigRecord::*field) {
  return [=](const MouseConfigRecord& r) { return r.*field; };
}

// One user edit. act drives the control and returns false when it cannot. field is the record
// value the edit must change, and becomes is its expected value when known; the sleep slider gives
// none, so only a change is checked. kind is the request of the single write expected, and part is
// the mouse part compared afterwards.
struct EditRow {
  const char* edit;
  const char* view;  // the navigation option that shows the control
  int ledMode;       // the lighting mode selected first (-1: the profile's own)
  std::function<bool(PageBench&)> act;
  Field field;
  std::optional<std::int64_t> becomes;
  int kind;
  MousePart part;
  UINT optionMessage = 0;  // with its [Set] key, written with the field's new value
  std::string_view setKey = {};
};

// Clicks a control of the bench's main window by name.
bool Click(PageBench& b, const char* name) { return b.ui.Click(b.window, name); }

// Built once and shared by all three instances; the lambdas capture nothing, so each row can drive
// any bench.
const std::vector<EditRow>& EditRows() {
  static const std::vector<EditRow> rows = {
      {"a DPI level", "nav_MouseAdv", -1, [](PageBench& b) { return Click(b, "chk_MouseAdv_SelDPI2"); },
       DpiProfileField(&DpiProfile::cruseldpi), 2, ReqDpiTable, DpiTable},
      {"a level's enable box", "nav_MouseAdv", -1,
       [](PageBench& b) { return Click(b, "chk_MouseAdv_PDIEn5"); }, DpiLevelField(5, &DpiLevel::enabled), 0,
       ReqDpiTable, DpiTable},
      {"a drag of the DPI slider", "nav_MouseAdv", -1,
       [](PageBench& b) { return b.DragSlider("btn_MouseAdv_DpiSlider", 12, 10); }, CurrentGear(), 12,
       ReqDpiTable, DpiTable},
      {"a DPI typed into the current level's box", "nav_MouseAdv", -1,
       [](PageBench& b) {
         // A failed TypeText makes the row fail; Enter is what commits the typed number.
         if (!b.ui.TypeText(b.window, "MouseAdv_Edit1", "1600")) return false;
         b.ui.PressEnter();
         return true;
       },
       CurrentGear(), 8, ReqDpiTable, DpiTable},
      {"a level's colour", "nav_MouseAdv", -1, [](PageBench& b) { return Click(b, "btn_MouseAdv_Color1"); },
       DpiLevelField(1, &DpiLevel::colour), kChosenColour, ReqDpiColors, DpiColours},
      {"a report rate", "nav_MouseAdv", -1, [](PageBench& b) { return Click(b, "btn_MouseAdv_UsbRate2"); },
       DpiProfileField(&DpiProfile::rateusbvalue), 1, ReqReportRate, ReportRate},
      {"the fire slider let go at 0", "nav_MouseAdv", -1,
       [](PageBench& b) { return b.DragSlider("btn_MouseAdv_FireCtrl", 0, 1); },
       DpiProfileField(&DpiProfile::firevalue), 2, ReqKeyAction, FireKey},
      {"a lighting mode", "nav_MouseLight", -1,
       [](PageBench& b) { return b.ui.ChooseComboItem(b.window, "btn_MouseLed_LedMode", 3); },
       LedModeField(0, &LedModeSettings::curselmode), 3, ReqLighting, Lighting},
      {"a direction", "nav_MouseLight", 3, [](PageBench& b) { return Click(b, "opt_MouseLed_TwowayVal"); },
       LedModeField(3, &LedModeSettings::directionsel), 2, ReqLighting, Lighting},
      {"a single colour", "nav_MouseLight", 0,
       [](PageBench& b) { return Click(b, "opt_MouseLed_SingleColour2"); }, LedColourEnabled(0, 2), 1,
       ReqLighting, Lighting},
      {"a colour's enable box", "nav_MouseLight", -1,
       [](PageBench& b) { return Click(b, "chk_MouseLed_ColEn2"); }, LedColourEnabled(1, 2), 0, ReqLighting,
       Lighting},
      {"the brightness", "nav_MouseLight", -1,
       [](PageBench& b) { return b.DragSlider("slider_MouseLed_BrightVal", 2, 3); },
       LedModeField(1, &LedModeSettings::brightnessvalue), 2, ReqLighting, Lighting},
      {"the speed", "nav_MouseLight", -1,
       [](PageBench& b) { return b.DragSlider("slider_MouseLed_SpeedVal", 5, 2); },
       LedModeField(1, &LedModeSettings::frequencyvalue), 5, ReqLighting, Lighting},
      {"a lighting colour", "nav_MouseLight", -1,
       [](PageBench& b) { return Click(b, "btn_MouseLed_ColVal3"); }, LedColour(1, 3), kChosenColour,
       ReqLighting, Lighting},
      {"power saving", "nav_MouseAdv", -1, [](PageBench& b) { return Click(b, "intell_save_power"); },
       RecordField(&MouseConfigRecord::SavePowerSelect), 0, ReqLighting, Lighting, WM_SetPowerSaving,
       "SavePowerSelect"},
      {"straight-line correction", "nav_MouseAdv", -1,
       [](PageBench& b) { return Click(b, "StraightLineCorrection"); },
       RecordField(&MouseConfigRecord::StraightLineCorrectEn), 1, ReqDeviceParam, Sensor, WM_SetSensorOptions,
       "StraightLineCorrectEn"},
      {"a lift-off height", "nav_MouseAdv", -1, [](PageBench& b) { return Click(b, "LODHeight2"); },
       RecordField(&MouseConfigRecord::LODHeight), 1, ReqDeviceParam, LiftOff, WM_SetLiftOff, "LODHeight"},
      {"wake on move", "nav_MouseAdv", -1, [](PageBench& b) { return Click(b, "MoveWakeOption"); },
       RecordField(&MouseConfigRecord::MoveWakeEn), 0, ReqMiscOption, MoveWake, WM_SetMoveWake, "MoveWakeEn"},
      {"the sleep slider", "nav_MouseAdv", -1,
       [](PageBench& b) { return b.DragSlider("Slider_Sleep_Time", 30, 4); },
       RecordField(&MouseConfigRecord::SleepTime), std::nullopt, ReqDeviceParam, SleepTime, WM_SetSleepTime,
       "SleepTime"},
      {"a typed sleep time", "nav_MouseAdv", -1,
       [](PageBench& b) {
         // Same pattern as the typed DPI: the text only takes effect on Enter.
         if (!b.ui.TypeText(b.window, "Edit_Sleep_Time", "45")) return false;
         b.ui.PressEnter();
         return true;
       },
       RecordField(&MouseConfigRecord::SleepTime), 45, ReqDeviceParam, SleepTime, WM_SetSleepTime,
       "SleepTime"},
  };
  return rows;
}

// A waiting switch only needs the flag. A running write holds the protocol waits, asks for a
// one-part key write and pumps until that write is blocked on the device, so the edit lands in the
// middle of it. The idle situation returns at once.
void Prepare(PageBench& bench, Situation situation) {
  if (situation == Situation::kSwitchPending) bench.page.profileSwitchPending = true;
  if (situation != Situation::kWriteRunning) return;
  bench.HoldProtocolWaits();
  bench.page.pendingKind = ReqKeyAction;
  ASSERT_TRUE(bench.page.StartApplyWorker(ApplyScope::kOnePart));
  ASSERT_TRUE(bench.PumpUntilWriteWaits());
}

// One instance per situation: each row starts a whole main window, so the three situations run
// as tests of their own.
class ViewEditsInSituationTest : public ::testing::TestWithParam<Situation> {};

// For every row: a fresh bench reporting chip 6, with a colour picker answering kChosenColour, so
// that colour buttons finish without a dialog.
TEST_P(ViewEditsInSituationTest, AnEditChangesTheRecordAndOnlyWhenIdleWritesItsPartAsAWholeWriteWould) {
  const Situation situation = GetParam();
  for (const EditRow& row : EditRows()) {
    SCOPED_TRACE(std::string(row.edit) + ", " + NameOf(situation));
    PageBench bench;
    bench.ReportChip(kChip);
    bench.InstallColourPicker(kChosenColour);
    bench.Start();
    ASSERT_TRUE(bench.ui.Click(bench.window, row.view));
    // The lighting mode is chosen before Prepare and before the messages are cleared, so its own
    // effects are not counted as the edit's.
    if (row.ledMode >= 0) bench.page.SelectLedMode(row.ledMode);
    Prepare(bench, situation);
    // From here on only the messages caused by the edit itself are counted.
    bench.window.messages.clear();
    const std::int64_t before = row.field(bench.Record());

    ASSERT_TRUE(row.act(bench));
    bench.loop.PumpPending();
    const std::int64_t after = row.field(bench.Record());
    // Every row must change its field in every situation; becomes then pins the exact value.
    EXPECT_NE(after, before);
    if (row.becomes) {
      EXPECT_EQ(after, *row.becomes);
    }
    // Rows that carry a [Set] key also store the new value in res/Set.ini at once, whether or not
    // a write may start.
    if (row.optionMessage != 0) {
      EXPECT_EQ(IniReadInt(bench.SetIni(), "Set", row.setKey), after);
    }
    // When busy, settling lets a held write finish; no run may have been started for the edit, and
    // the row ends here.
    if (situation != Situation::kIdle) {
      ASSERT_TRUE(bench.Settle());
      EXPECT_EQ(bench.window.runsStarted, 0);
      continue;
    }
    // When idle, the option message is sent, exactly one WM_DeviceWrite asks for the row's kind on
    // profile 0, and exactly one run starts.
    if (row.optionMessage != 0) {
      EXPECT_FALSE(bench.MessagesOf(row.optionMessage).empty());
    }
    EXPECT_EQ(bench.MessagesOf(WM_DeviceWrite),
              (std::vector<BenchMessage>{{WM_DeviceWrite, static_cast<WPARAM>(row.kind), 0}}));
    EXPECT_EQ(bench.window.runsStarted, 1);
    ASSERT_TRUE(bench.Settle());
    // The mouse's part must equal what a whole write of the final record would leave.
    EXPECT_EQ(row.part(bench.mouse.State()), row.part(bench.MouseAfterFullWrite(bench.Record())));
  }
}

// Names the instances idle, while_a_write_runs and while_a_profile_switch_waits; spaces are
// replaced because test names cannot contain them.
INSTANTIATE_TEST_SUITE_P(Situations, ViewEditsInSituationTest,
                         ::testing::Values(Situation::kIdle, Situation::kWriteRunning,
                                           Situation::kSwitchPending),
                         [](const ::testing::TestParamInfo<Situation>& info) {
                           std::string name = NameOf(info.param);
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// With Bluetooth active, picking the third rate button stores option 0 in the record. The link
// flag is cleared again at the end.
TEST(ViewEditsTest, AReportRateChosenOverBluetoothIsStoredAsTheFirstOption) {
  PageBench bench;
  bench.Start();
  bench.window.Connected = 0;  // no write is started
  bench.link.BleLinkActive = 1;
  ASSERT_TRUE(bench.ui.Click(bench.window, "nav_MouseAdv"));
  ASSERT_TRUE(bench.ui.Click(bench.window, "btn_MouseAdv_UsbRate3"));
  EXPECT_EQ(bench.Record().dpiProfiles[0].rateusbvalue, 0);
  bench.link.BleLinkActive = 0;
}

// A fire-slider write refused (no mouse connected) leaves nothing pending: the next edit writes
// its own part, not the fire keys.
TEST(ViewEditsTest, ARefusedFireWriteDoesNotTakeThePlaceOfTheNextEdit) {
  // With no mouse connected, the fire drag starts no run and leaves FirePending false. After
  // reconnecting, a DPI level click must write the DPI table, and the mouse must then match a
  // whole write of the record.
  PageBench bench;
  bench.Start();
  ASSERT_TRUE(bench.ui.Click(bench.window, "nav_MouseAdv"));
  bench.window.Connected = 0;
  ASSERT_TRUE(bench.DragSlider("btn_MouseAdv_FireCtrl", 5, 1));
  bench.loop.PumpPending();
  EXPECT_EQ(bench.window.runsStarted, 0);
  EXPECT_FALSE(bench.page.deviceImage.FirePending);

  bench.window.Connected = 1;
  ASSERT_TRUE(bench.ui.Click(bench.window, "chk_MouseAdv_SelDPI2"));
  bench.loop.PumpPending();
  ASSERT_TRUE(bench.Settle());
  EXPECT_EQ(DpiTable(bench.mouse.State()), DpiTable(bench.MouseAfterFullWrite(bench.Record())));
}

// With no levels and no colours in profile 0, each click, drag and typed value still reaches its
// control, yet the record must compare equal to its copy and no WM_DeviceWrite may be posted.
TEST(ViewEditsTest, EditsOfSlotsTheRecordDoesNotHoldChangeAndWriteNothing) {
  PageBench bench;
  bench.InstallColourPicker(kChosenColour);
  bench.Start();
  // A record that never read a configuration holds no levels and no colours.
  bench.Record().dpiProfiles[0].levels.clear();
  for (LedModeSettings& mode : bench.Record().ledModes[0]) mode.colours.clear();
  const MouseConfigRecord before = bench.Record();
  ASSERT_TRUE(bench.ui.Click(bench.window, "nav_MouseAdv"));
  for (const char* name : {"chk_MouseAdv_SelDPI2", "chk_MouseAdv_PDIEn3", "btn_MouseAdv_Color1"})
    EXPECT_TRUE(bench.ui.Click(bench.window, name)) << name;
  EXPECT_TRUE(bench.DragSlider("btn_MouseAdv_DpiSlider", 3, 2));
  EXPECT_TRUE(bench.ui.TypeText(bench.window, "MouseAdv_Edit1", "1600"));
  bench.ui.PressEnter();
  ASSERT_TRUE(bench.ui.Click(bench.window, "nav_MouseLight"));
  for (const char* name : {"chk_MouseLed_ColEn2", "opt_MouseLed_SingleColour1", "btn_MouseLed_ColVal3"})
    EXPECT_TRUE(bench.ui.Click(bench.window, name)) << name;
  bench.loop.PumpPending();
  EXPECT_TRUE(bench.Record() == before);
  EXPECT_EQ(bench.MessagesOf(WM_DeviceWrite), std::vector<BenchMessage>());
}

// SlotNumberOf takes the single digit that directly follows the prefix at the very end of the
// name; text before the prefix is allowed. Two digits, no digit, a letter, a different prefix, or
// 8 with this count all give no slot.
TEST(ViewEditsTest, ASlotIsTheOneDigitThatEndsAControlsName) {
  struct Case {
    std::string_view name;
    std::optional<int> slot;
  };
  for (const Case& c :
       {Case{"chk_MouseAdv_PDIEn5", 5}, Case{"chk_MouseAdv_PDIEn0", 0}, Case{"x_chk_MouseAdv_PDIEn7", 7},
        Case{"chk_MouseAdv_PDIEn8", std::nullopt}, Case{"chk_MouseAdv_PDIEn10", std::nullopt},
        Case{"chk_MouseAdv_PDIEn", std::nullopt}, Case{"chk_MouseAdv_PDIEnX", std::nullopt},
        Case{"chk_MouseLed_ColEn3", std::nullopt}}) {
    EXPECT_EQ(SlotNumberOf(c.name, "chk_MouseAdv_PDIEn", kDpiLevelCount), c.slot) << c.name;
  }
}

}  // namespace
}  // namespace mousecfg
