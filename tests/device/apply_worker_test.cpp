/*
 * Drives the apply worker through ApplyTest runs and checks the commands it sets on the simulated
 * mouse, the page calls it makes and the stamps it leaves in the record, on the device and in the
 * description. The cases cover repeated writes per connection kind, skipping a full write when the
 * device's stamps match the saved ones, and writing and renewing a stamp when they differ or a
 * renewal is owed. They also cover adopting the device's profile and state, profile switches,
 * keys-only writes, the order of pending option flags, fire keys, Bluetooth runs sent as text
 * reports, and starts that are refused or cut short. Expected command lists are built as (command,
 * sub-kind) pairs with Times and operator+.
 */
#include <algorithm>
#include <mutex>
#include <thread>

#include "device/apply_fixture.h"
#include "device/dispatch/device_commands.h"
#include "device/image/key_action.h"
#include "platform/fs/json_file.h"

namespace mousecfg {
namespace {

using Pairs = std::vector<std::pair<int, int>>;
using Calls = std::vector<std::string>;

// Three nonzero stamps and a zero fourth; tests put these on both the record and the device so a
// run starts with matching stamps.
constexpr std::array<std::uint16_t, kStampCount> kSavedStamps = {0x1111, 0x2222, 0x3333, 0};

// Times(3, {0x03, 0}) gives three copies of one pair, and operator+ appends, so an expected list
// reads in send order.
Pairs Times(int times, std::pair<int, int> command) {
  return Pairs(static_cast<std::size_t>(times), command);
}
Pairs operator+(Pairs a, const Pairs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ApplyWorkerTest : public ApplyTest {
 protected:
  // Record and device start equal, the state in which a full run writes nothing.
  ApplyWorkerTest() {
    Record().profileStamps = kSavedStamps;
    SetDeviceStamps(kSavedStamps);
  }
  // Rebuilds a stamp from its high and low bytes; 0x24 and 0x68 give 0x24 * 256 + 0x68 = 0x2468.
  std::uint16_t DeviceStamp(int profile) const {
    const SimMouseState state = mouse.State();
    return static_cast<std::uint16_t>(state.profileStamps[2 * profile] * 256 +
                                      state.profileStamps[2 * profile + 1]);
  }
  // "command sub-kind" of each report text sent over Bluetooth.
  std::vector<std::string> BleCommands() const {
    std::vector<std::string> found;
    // Bluetooth reports are text, so two characters at offset 9 are taken as the command and two
    // at offset 15 as the sub-kind, giving entries like "03 00".
    for (const std::string& text : simBle.SentReports())
      found.push_back(text.substr(9, 2) + " " + text.substr(15, 2));
    return found;
  }
  bool Called(const std::string& call) const {
    return std::find(page.calls.begin(), page.calls.end(), call) != page.calls.end();
  }
};

TEST_F(ApplyWorkerTest, EachOnePartWriteIsRepeatedByTheLink) {
  struct Case {
    const char* name;
    int connection;
    bool bluetooth;
    int times;
  };
  // Over the dongle each part goes out three times, the WriteTimes of the description; over cable
  // or Bluetooth it goes out once.
  const Case cases[] = {{"cable", kCableConnection, false, 1},
                        {"dongle: WriteTimes of the description", kDongleConnection, false, 3},
                        {"Bluetooth", kDongleConnection, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.connectionMode = c.connection;
    link.BleLinkActive = c.bluetooth ? 1 : 0;
    page.pendingKind = ReqReportRate;
    RunWorker(ApplyScope::kOnePart);
    if (c.bluetooth) {
      // Bluetooth reports do not show in CommandList, so they are checked by their text.
      EXPECT_EQ(BleCommands(), (std::vector<std::string>{"03 00", "02 01"}));
    } else {
      // Repeats come as blocks: all copies of the first command, then all of the second, never
      // interleaved.
      EXPECT_EQ(CommandList(), Times(c.times, {0x03, 0}) + Times(c.times, {0x02, 1}));
    }
    EXPECT_EQ(page.writeRepeatCount, c.times);
    EXPECT_EQ(page.deviceImage.RepeatCount, c.times);
  }
}

TEST_F(ApplyWorkerTest, FullRunWithMatchingStampsWritesNothing) {
  RunWorker(ApplyScope::kFullProfile);
  // Only the two parameter reads go out; with matching stamps there is no write, and no stamp
  // reaches the description.
  EXPECT_EQ(CommandList(), (Pairs{{0x82, 2}, {0x82, 1}}));
  EXPECT_EQ(DescriptionStamp(0), "<missing>");
  EXPECT_EQ(Record().profileStamps, kSavedStamps);
  // The run's indicator (the ring of a full run) shows while it runs.
  EXPECT_EQ(page.calls, (Calls{"KillStatusPollTimer", "ShowApplyProgress 2", "SelectLedModeItemSilently 1",
                               "ShowApplyProgress 0", "SetStatusPollTimer"}));
  // The run ends with the device free and the status poll armed again.
  EXPECT_FALSE(page.deviceBusy);
  EXPECT_TRUE(page.statusPollArmed);
}

TEST_F(ApplyWorkerTest, FullRunWritesTheProfileWhenTheDeviceDiffers) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int times;  // how often each write goes out
  };
  const Case cases[] = {
      {"another stamp on the device",
       [this] {
         SetDeviceStamps({0x1112, 0x2222, 0x3333, 0});
       },
       1},
      {"no answer to the profile read", [this] { mouse.SilenceNextReads(5); }, 1},
      {"no answer to the stamps read", [this] { mouse.SilenceNextReads(6); }, 1},
      {"stamps renewed by a reset", [this] { page.stampsRenewed = true; }, 1},
      {"over the dongle: WriteTimes of the description",
       [this] {
         page.connectionMode = kDongleConnection;
         page.stampsRenewed = true;
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from cable and matching stamps, because the previous case changed both.
    page.connectionMode = kCableConnection;
    Record().profileStamps = kSavedStamps;
    SetDeviceStamps(kSavedStamps);
    c.setUp();
    RunWorker(ApplyScope::kFullProfile);
    EXPECT_EQ(CountOf(0x04), 12 * c.times);    // the main-bank keys
    EXPECT_EQ(CountOf(0x09), 2 * c.times);     // lighting header and block
    EXPECT_EQ(CountOf(0x02, 1), 2 * c.times);  // the stamp in the profile, then the new one
    // Only profile 0's stamp is renewed, and the same new value is in the record, the description
    // and the device.
    const std::uint16_t stamp = Record().profileStamps[0];
    EXPECT_NE(stamp, kSavedStamps[0]);
    EXPECT_EQ(DescriptionStamp(0), std::to_string(stamp));
    EXPECT_EQ(DeviceStamp(0), stamp);
    EXPECT_EQ(Record().profileStamps[1], kSavedStamps[1]);
    // A full write clears an owed renewal.
    EXPECT_FALSE(page.stampsRenewed);
  }
}

// A one-part write while a renewal is owed sends its part but leaves the stamps and the flag
// alone; the next full profile write makes the stamp and clears the flag.
TEST_F(ApplyWorkerTest, WhileAFullWriteIsOwedOnlyAWholeProfileMakesAStamp) {
  page.stampsRenewed = true;
  page.pendingKind = ReqDpiTable;
  RunWorker(ApplyScope::kOnePart);
  EXPECT_EQ(CommandList(), (Pairs{{0x06, 0}}));  // the part, but no stamp
  EXPECT_EQ(Record().profileStamps, kSavedStamps);
  EXPECT_EQ(DescriptionStamp(0), "<missing>");
  EXPECT_TRUE(page.stampsRenewed);

  RunWorker(ApplyScope::kFullProfile);
  EXPECT_EQ(CountOf(0x04), 12);
  EXPECT_NE(Record().profileStamps[0], kSavedStamps[0]);
  EXPECT_EQ(DeviceStamp(0), Record().profileStamps[0]);
  EXPECT_FALSE(page.stampsRenewed);

  // Over Bluetooth too, even when the stamps of the last status event match.
  link.BleLinkActive = 1;
  // The device's last reported stamp matches the record, yet the owed renewal still forces the
  // write.
  page.deviceStamps[0] = Record().profileStamps[0];
  page.stampsRenewed = true;
  RunWorker(ApplyScope::kFullProfile);
  const auto sent = BleCommands();
  // "06 00" is the DPI-table part seen at the first run, sent once over Bluetooth.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "06 00"), 1);
  EXPECT_EQ(sent.back(), "02 01");
  EXPECT_FALSE(page.stampsRenewed);
}

TEST_F(ApplyWorkerTest, StartUpAdoptsTheDevicesProfileAndState) {
  struct Case {
    const char* name;
    std::uint8_t deviceProfile;
    int silentReads;
    int profile;
  };
  const Case cases[] = {{"device on profile 1", 1, 0, 1},
                        {"device reports profile 3", 3, 0, 0},
                        {"the profile read fails: the page's profile stays", 1, 5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page is set to profile 2 first, so the failed-read case shows that the page's profile is
    // kept.
    page.SelectProfile(2);
    SetDeviceProfile(c.deviceProfile);
    SimMouseState state = mouse.State();
    SimProfile& device = state.profiles[c.deviceProfile];
    device.lightingBlocks[0][0] = 0x45;  // power-saving bit, device mode 5 = lighting mode 4
    device.dpiTable[1] = 3;              // level 2
    state.reportRate = 2;                // option 2
    mouse.SetState(state);
    mouse.SilenceNextReads(c.silentReads);
    page.adoptDeviceProfile = true;
    RunWorker(ApplyScope::kFullProfile);
    EXPECT_EQ(page.currentProfile, c.profile);
    EXPECT_FALSE(page.adoptDeviceProfile);
    if (c.silentReads != 0) continue;  // a failed read means a full write
    // The device's lighting mode, DPI level and report rate are selected on the page in that
    // order, between the progress indicator calls.
    EXPECT_EQ(
        page.calls,
        (Calls{"KillStatusPollTimer", "ShowApplyProgress 2", "SelectProfile " + std::to_string(c.profile),
               "SelectLedMode 4", "SelectDpiLevel 2", "SelectReportRateOption 2",
               "SelectLedModeItemSilently 4", "ShowApplyProgress 0", "SetStatusPollTimer"}));
    // The adopted values land in the record of the profile that was adopted.
    EXPECT_EQ(Record().ledModes[c.profile][0].curselmode, 4);
    EXPECT_EQ(Record().dpiProfiles[c.profile].cruseldpi, 2);
    EXPECT_EQ(Record().dpiProfiles[c.profile].rateusbvalue, 2);
    EXPECT_EQ(page.currentLedMode, 4);
    EXPECT_EQ(CountOf(0x04) + CountOf(0x02, 1), 0);  // no write, no stamp
  }
}

TEST_F(ApplyWorkerTest, ProfileAndStampsAreTheDevicesWhileAnotherThreadWaitsToStage) {
  constexpr std::array<std::uint16_t, kStampCount> kDeviceStamps = {0x1111, 0x2468, 0x3333, 0};
  SetDeviceProfile(1);
  SetDeviceStamps(kDeviceStamps);
  Record().profileStamps = kDeviceStamps;
  page.adoptDeviceProfile = true;
  // Each time an answer to a parameter read has been got, another thread starts to stage a
  // request of its own: it waits for the lock the worker holds, then fills the same fields. (A look
  // at the block after the lock is gone races with it, which the thread sanitizer reports.)
  std::vector<std::thread> stagers;
  // Only answers to 0x82 reads start a stager; a run makes two such reads, so two threads are
  // expected.
  onExchange = [&](const WireExchange& e) {
    if (e.event != WireEvent::kGet || e.report[3] != 0x82) return;
    stagers.emplace_back([this] {
      std::lock_guard lock(link.RequestMutex);
      // Writes profile 2 and 0xDEAD stamps; had the worker read the fields after releasing the
      // lock, these would show up in the page.
      StoreDeviceParamFields(link.DeviceRequest, {.profile = 2, .stamps = {0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD}});
    });
  };
  RunWorker(ApplyScope::kFullProfile);
  for (std::thread& stager : stagers) stager.join();
  ASSERT_EQ(stagers.size(), 2u);
  // The page holds the device's profile 1 and its stamps, not the stager's values.
  EXPECT_EQ(page.currentProfile, 1);
  for (int k = 0; k < kStampCount; ++k) EXPECT_EQ(page.deviceStamps[k], kDeviceStamps[k]) << k;
  EXPECT_EQ(CountOf(0x04) + CountOf(0x02, 1), 0);  // the stamps matched: nothing written
}

TEST_F(ApplyWorkerTest, ProfilePickSelectsItOnTheDevice) {
  page.SelectProfile(1);
  page.profileSwitchPending = true;
  page.connectionMode = kDongleConnection;
  RunWorker(ApplyScope::kFullProfile);
  // Over the dongle the profile select (0x02, 2) goes out three times, as dongle writes repeat.
  EXPECT_EQ(CommandList(), (Pairs{{0x82, 2},
                                  {0x82, 1},
                                  {0x02, 2},
                                  {0x02, 2},
                                  {0x02, 2},
                                  {0x89, 0},
                                  {0x89, 0},
                                  {0x86, 0},
                                  {0x83, 0}}));
  // The switch reaches the device, and the pending flag is cleared.
  EXPECT_EQ(mouse.State().currentProfile, 1);
  EXPECT_FALSE(page.profileSwitchPending);
}

TEST_F(ApplyWorkerTest, MacroEditWritesKeysOnlyAndRenewsAllStamps) {
  page.SelectProfile(1);
  page.keysOnlyWrite = true;
  RunWorker(ApplyScope::kFullProfile);
  Pairs keys;
  // Parameter reads are dropped so only the writes are compared.
  for (const auto& command : CommandList()) {
    if (command.first != 0x82) keys.push_back(command);
  }
  Pairs expected;
  for (int key = 0; key < 12; ++key) {
    expected.emplace_back(0x04, 0);
    if (key == 11) expected.emplace_back(0x08, 11);  // the fire key's macro
  }
  expected.emplace_back(0x02, 1);
  EXPECT_EQ(keys, expected);
  // Every profile's stamp is renewed in the record and the description, but only the current
  // profile 1's stamp is written to the device; profile 0's stays as saved.
  for (int p = 0; p < kProfileCount; ++p) {
    EXPECT_NE(Record().profileStamps[p], kSavedStamps[p]);
    EXPECT_EQ(DescriptionStamp(p), std::to_string(Record().profileStamps[p]));
  }
  EXPECT_EQ(DeviceStamp(1), Record().profileStamps[1]);
  EXPECT_EQ(DeviceStamp(0), kSavedStamps[0]);
  EXPECT_FALSE(page.keysOnlyWrite);
}

// Each case sets several flags, but only the first in this order (sleep time, sensor options,
// lift-off, move to wake) is sent, with the pending kind used only when none is set. All flags end
// cleared, and power-down time sends only the stamp.
TEST_F(ApplyWorkerTest, PendingOptionsGoOutFirstOfThemOnly) {
  struct Case {
    const char* name;
    std::vector<std::atomic<bool>*> flags;
    Pairs sent;
  };
  const Case cases[] = {
      {"sleep time before sensor options", {&page.sleepTimeChanged, &page.sensorOptionsChanged}, {{0x02, 3}}},
      {"power-down time has no command", {&page.pdTimeChanged}, {}},
      {"sensor options", {&page.sensorOptionsChanged, &page.liftOffChanged}, {{0x02, 5}}},
      {"lift-off", {&page.liftOffChanged, &page.moveWakeChanged}, {{0x02, 6}}},
      {"move to wake", {&page.moveWakeChanged}, {{0x0A, 6}}},
      {"none: the pending kind", {}, {{0x06, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.pendingKind = ReqDpiTable;
    for (std::atomic<bool>* flag : c.flags) *flag = true;
    const std::uint16_t before = Record().profileStamps[0];
    RunWorker(ApplyScope::kOnePart);
    EXPECT_EQ(CommandList(), (c.sent + Pairs{{0x02, 1}}));
    // The stamp is compared with its value before each case, since every earlier case renewed it.
    EXPECT_NE(Record().profileStamps[0], before);  // every one-part write renews the stamp
    for (std::atomic<bool>* flag : {&page.sleepTimeChanged, &page.pdTimeChanged, &page.sensorOptionsChanged,
                                    &page.liftOffChanged, &page.moveWakeChanged})
      EXPECT_FALSE(*flag);
  }
}

TEST_F(ApplyWorkerTest, FireValueChangeRewritesEveryFireKey) {
  // Key 2 becomes a fire key next to the sample's fire key 11, with a fire value of 30.
  Record().keyMaps[0][KeyButtonName(2)].functionCode = kFireKeyCode;
  Record().dpiProfiles[0].firevalue = 30;
  page.pendingKind = ReqKeyAction;
  page.currentKey = 5;
  page.deviceImage.FirePending = true;
  RunWorker(ApplyScope::kOnePart);
  // A run started for key 5 instead rewrites each fire key, its action then its macro, key 11
  // first, then ends with the stamp.
  EXPECT_EQ(CommandList(), (Pairs{{0x04, 0}, {0x08, 11}, {0x04, 0}, {0x08, 2}, {0x02, 1}}));
  const SimMouseState state = mouse.State();
  EXPECT_EQ(state.profiles[0].keyActions[2], (SimKeyAction{0x0A, 1, 2, 0}));
  EXPECT_EQ(DecodeMacroStream(state.profiles[0].macroStreams[2]).macDly[0], 40u);  // 10 ms + 30 ms
  EXPECT_FALSE(page.deviceImage.FirePending);

  // Without a fire key the run writes the part it was started for.
  Record().keyMaps[0][KeyButtonName(2)].functionCode = 2;
  Record().keyMaps[0][KeyButtonName(11)].functionCode = 4;
  page.deviceImage.FirePending = true;
  RunWorker(ApplyScope::kOnePart);
  EXPECT_EQ(CommandList(), (Pairs{{0x04, 0}, {0x02, 1}}));
  // Byte 6 holds four times the key position, so key 5 shows as 20.
  EXPECT_EQ(SetReports()[0][6], 4 * 5);  // key 5
  EXPECT_FALSE(page.deviceImage.FirePending);
}

// Over Bluetooth a full run writes and renews the stamp even when the last status stamps match,
// and it never touches the status poll timer, so statusPollArmed stays false.
TEST_F(ApplyWorkerTest, BluetoothRunsAlwaysEndWithANewStamp) {
  link.BleLinkActive = 1;
  page.statusPollArmed = false;
  page.deviceStamps[0] = kSavedStamps[0];
  RunWorker(ApplyScope::kFullProfile);  // the stamps of the last status event match
  EXPECT_EQ(BleCommands(), (std::vector<std::string>{"82 02", "82 01", "86 00", "89 00", "02 01"}));
  EXPECT_NE(Record().profileStamps[0], kSavedStamps[0]);
  EXPECT_TRUE(Called("ShowKeyButtonTexts"));
  EXPECT_TRUE(Called("SelectProfile 0"));
  EXPECT_FALSE(Called("KillStatusPollTimer"));
  EXPECT_FALSE(Called("SetStatusPollTimer"));
  EXPECT_FALSE(page.statusPollArmed);
}

TEST_F(ApplyWorkerTest, BluetoothFullWriteLeavesMacroKeysToTheirDefaults) {
  link.BleLinkActive = 1;
  // A group "G" with macro "M" is added and bound to key 2 with function code 120.
  macros.store.Groups().push_back({"G", u"g", {{"M", u"m", KeyPressMacro({0x05}), 0, {}}}});
  KeyEntry& entry = Record().keyMaps[0][KeyButtonName(2)];
  entry.functionCode = 120;
  entry.grpGuid = "G";
  entry.macGuid = "M";
  entry.text = "my macro";
  page.deviceStamps[0] = 0x9999;  // differs: full write
  page.profileFromDeviceKey = true;
  RunWorker(ApplyScope::kFullProfile);
  const auto sent = BleCommands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "82 02"), 0);  // the device's key chose the profile
  EXPECT_FALSE(page.profileFromDeviceKey);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "03 00"), 0);
  std::vector<std::string> keyTwo;
  for (const std::string& text : simBle.SentReports()) {
    // Keeps the action bytes of key reports whose position byte reads "08", which is key 2 at four
    // times its position.
    if (text.substr(9, 2) == "04" && text.substr(18, 2) == "08") keyTwo.push_back(text.substr(27, 11));
  }
  EXPECT_EQ(keyTwo, (std::vector<std::string>{"01 04 00 00"}));  // its default: right button
  // No macro stream is sent for key 2.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "08 02"), 0);
  // Only the device gets the default action; the record and the saved configuration keep the macro
  // binding.
  EXPECT_EQ(entry.functionCode, 120);  // the record keeps the binding
  EXPECT_EQ(entry.text, "my macro");
  const Json saved = Json::parse(ReadWholeFile(folder.Path() / "Config/MouseConfig.json").value());
  EXPECT_EQ(saved["mouseconfig"]["mousekey"]["btn_MouseKey_Click2"][0], 120);
}

TEST_F(ApplyWorkerTest, AStartWhileBusyChangesNothing) {
  // While the device is busy an ordinary start is refused and changes nothing: fullWrite stays
  // false, no page call is made and no report is sent.
  page.deviceBusy = true;
  page.fullWrite = false;
  EXPECT_FALSE(page.StartApplyWorker(ApplyScope::kFullProfile));
  EXPECT_FALSE(page.fullWrite);
  EXPECT_TRUE(page.calls.empty());
  EXPECT_TRUE(wire.empty());

  // A status poll hands its hold over.
  EXPECT_TRUE(page.StartApplyWorker(ApplyScope::kFullProfile, BusyHold::kHandedOver));
  ui.ServeUntilFinished();
  page.JoinApplyWorker();
  EXPECT_FALSE(page.deviceBusy);
  EXPECT_EQ(page.calls.front(), "KillStatusPollTimer");
}

TEST_F(ApplyWorkerTest, StoppingProgramEndsTheRunWithoutWaitingForTheUiThread) {
  // With the UI thread stopped before the start, the run still ends, the device is freed and the
  // DPI part is never written.
  ui.Stop();
  page.pendingKind = ReqDpiTable;
  ASSERT_TRUE(page.StartApplyWorker(ApplyScope::kOnePart));
  page.JoinApplyWorker();
  EXPECT_FALSE(page.deviceBusy);
  EXPECT_EQ(CountOf(0x06), 0);
}

}  // namespace
}  // namespace mousecfg
