/*
 * Checks how a device image built from a configuration record turns into device commands. Each
 * test edits the fixture's record, calls Collect to build the image from it, and writes through
 * SendSetting, SendTimes or InitApply. What reached the simulated mouse is then compared, read
 * back as commands from the wire or from the mouse's state. RepeatCount sets how often each
 * setting is written. The SettingWrite result or InitApply's bool tells whether at least one write
 * of each setting got through. Reading state back and the Bluetooth path go through the same
 * image.
 */
#include "device/image_fixture.h"

namespace mousecfg {
namespace {

using DeviceImageTest = ImageTest;
using Bytes = std::vector<std::uint8_t>;

TEST_F(DeviceImageTest, SendsEachPartAsTheDeviceTakesIt) {
  struct Case {
    const char* name;
    std::function<void(MouseConfigRecord&)> edit;
    int kind, subKind;
    std::vector<Command> sent;
  };
  const auto level0Colour = [](MouseConfigRecord& r) { r.dpiProfiles[0].levels[0].colour = 0x7F112233; };
  // Worked values: 10 minutes goes out as 600 seconds, 0x0258, low byte first, while profile stamp
  // 0xBEEF goes out high byte first. Colour 0x7F112233 is sent as green, red, blue without its top
  // byte. Report rate option 7 becomes divisor 8, and option 2 divisor 2.
  const Case cases[] = {
      {"DPI colour red 0x11 green 0x22 blue 0x33 as G, R, B",
       level0Colour,
       ReqDpiColors,
       0,
       {{0x07, 0, 0, {0x22, 0x11, 0x33}}}},
      {"sleep time of 10 minutes in seconds",
       [](auto& r) { r.SleepTime = 10; },
       ReqDeviceParam,
       3,
       {{0x02, 3, 0, {0x58, 0x02}}}},
      {"straight line and smooth line",
       [](auto& r) {
         r.StraightLineCorrectEn = 1;
         r.SmoothLineEn = 1;
       },
       ReqDeviceParam,
       5,
       {{0x02, 5, 0, {0x81}}}},
      {"ripple control", [](auto& r) { r.RippleCtrlEn = 1; }, ReqDeviceParam, 5, {{0x02, 5, 0, {0x02}}}},
      {"stamp of profile 2",
       [](auto& r) { r.profileStamps[2] = 0xBEEF; },
       ReqDeviceParam,
       1,
       {{0x02, 1, 4, {0xBE, 0xEF}}}},
      {"select profile 2", [](auto&) {}, ReqDeviceParam, 2, {{0x02, 2, 0, {2}}}},
      {"power-down time is staged but never sent", [](auto& r) { r.PDTime = 3; }, ReqDeviceParam, 4, {}},
      {"a parameter with no row sends nothing", [](auto&) {}, ReqDeviceParam, 9, {}},
      {"report rate option 2 as divisor 2",
       [](auto& r) { r.dpiProfiles[2].rateusbvalue = 2; },
       ReqReportRate,
       0,
       {{0x03, 0, 0, {2}}}},
      {"report rate option 7 as divisor 8",
       [](auto& r) { r.dpiProfiles[2].rateusbvalue = 7; },
       ReqReportRate,
       0,
       {{0x03, 0, 0, {8}}}},
      {"max key number", [](auto& r) { r.MaxKeyNum = 21; }, ReqMiscOption, 1, {{0x0A, 1, 0, {21}}}},
      {"move to wake", [](auto& r) { r.MoveWakeEn = 1; }, ReqMiscOption, 6, {{0x0A, 6, 0, {1}}}},
      {"an option with no row sends nothing", [](auto&) {}, ReqMiscOption, 5, {}},
      {"a macro alone is never sent", [](auto&) {}, ReqMacro, 0, {}},
  };
  // Every case starts from a fresh sample record. The wire and the command sequence are reset
  // after Collect, so only this write's commands are compared. DPI colours use profile 0, the rest
  // profile 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record = SampleRecord();
    c.edit(record);
    Collect();
    wire.clear();
    link.ResetCommandSequence(0);
    EXPECT_EQ(image.SendSetting(c.kind, c.kind == ReqDpiColors ? 0 : 2, c.subKind),
              c.sent.empty() ? SettingWrite::kNothingToSend : SettingWrite::kDone);
    std::vector<Command> sent = Commands();
    // Only level 0's colour is compared, so the DPI colour payload is cut to its first three
    // bytes.
    if (c.kind == ReqDpiColors && !sent.empty()) sent[0].payload.resize(3);
    EXPECT_EQ(sent, c.sent);
  }
}

TEST_F(DeviceImageTest, DpiTableAndLightingOfAProfile) {
  record.dpiProfiles[1].cruseldpi = 2;
  record.dpiProfiles[1].levels[7].enabled = 0;
  record.SavePowerSelect = 1;
  record.ledModes[1][0].curselmode = 4;  // device mode 5 on the sample device
  LedModeSettings& mode = record.ledModes[1][4];
  mode.brightnessvalue = 2;
  mode.frequencyvalue = 3;
  mode.directionsel = 1;
  mode.colours[0] = {1, 0xFF112233};
  mode.colours[6] = {1, 0xFF445566};
  for (int k = 1; k < 6; ++k) mode.colours[k] = {0, 0};
  Collect();
  EXPECT_EQ(image.LedModeByte[1], 0x45);
  image.SendSetting(ReqDpiTable, 1);
  image.SendSetting(ReqLighting, 1);
  const auto commands = Commands();
  ASSERT_EQ(commands.size(), 3u);
  // Profile 1 of chip 4: 800 .. 3200 are listed gears 8 .. 32; 4800 and 6400 are gears 24 and
  // 32 doubled (multiplier 1 in the fields of levels 6 and 7).
  EXPECT_EQ(commands[0].payload,
            (Bytes{0x7F, 3, 8, 0, 12, 0, 16, 0, 20, 0, 24, 0, 32, 0, 24, 0, 32, 0, 0x00, 0x50}));
  // The lighting write is two commands: a 25-byte header starting with the mode byte and mask,
  // then the mode block.
  Bytes header(25);
  header[0] = 0x45;
  header[1] = 0xFF;  // mode mask 0x3FFF: fourteen modes
  header[2] = 0x3F;
  EXPECT_EQ(commands[1].payload, header);
  EXPECT_EQ(commands[2].value, 125);
  Bytes block = {3, 1, 4, 0x41, 0x22, 0x11, 0x33};  // speed, direction, brightness, mask, colour 0
  block.resize(22);                                 // colours 1..5 off
  // Colours 0 and 6 are the enabled ones, bits 0 and 6 of mask 0x41. The block is 7 bytes plus
  // five 3-byte colours, 22 in all, before colour 6 in green, red, blue order.
  block.insert(block.end(), {0x55, 0x44, 0x66});
  EXPECT_EQ(commands[2].payload, block);
}

TEST_F(DeviceImageTest, LiftOffByteDependsOnTheSensorChip) {
  struct Case {
    int chip, option, byte;
  };
  // The lift-off byte follows a per-chip table rather than the option alone. Option 1 gives 2 on
  // chip 6 and 3 on chip 7, while chips 3 and 4 give 0.
  const Case cases[] = {{6, 0, 0}, {6, 1, 2}, {6, 5, 5}, {7, 0, 2},
                        {7, 1, 3}, {7, 4, 4}, {3, 1, 0}, {4, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chip " << c.chip << " option " << c.option);
    record.chipIndex = c.chip;
    record.LODHeight = c.option;
    Collect();
    EXPECT_EQ(image.LiftOffByte, c.byte);
  }
}

TEST_F(DeviceImageTest, OnlyKeysTheBanksReachAreWritten) {
  // The sample device maps UI key i to device position i.
  struct Case {
    const char* name;
    int key, kind;
    std::vector<Command> sent;
  };
  // Main-bank writes carry a value of 4 times the position, 44 for position 11. Positions 12 to 17
  // are never written. Positions 18 and 19 go to extra keys 0 and 1 at values 0 and 4, and 19 is
  // not written through the main bank.
  const Case cases[] = {
      {"position 11 in the main bank", 11, ReqKeyAction, {{0x04, 0, 44, {0x0A, 1, 11, 0}}}},
      {"position 12 is never written", 12, ReqKeyAction, {}},
      {"position 17 is never written", 17, ReqKeyAction, {}},
      {"position 18 is extra key 0", 18, ReqExtraKeyAction, {{0x05, 0, 0, {0x04, 0xB6, 0, 0}}}},
      {"position 19 is extra key 1", 19, ReqExtraKeyAction, {{0x05, 0, 4, {0, 0, 0, 0}}}},
      {"position 19 through the main bank", 19, ReqKeyAction, {}},
      {"any other position in the extra bank is extra key 1",
       3,
       ReqExtraKeyAction,
       {{0x05, 0, 4, {1, 8, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.CurrentKey = c.key;
    Collect();
    wire.clear();
    image.SendSetting(c.kind, 0);
    EXPECT_EQ(CommandsOf(static_cast<std::uint8_t>(c.kind)), c.sent);
  }
}

TEST_F(DeviceImageTest, KeysThatDoNotFitTheDeviceAreLeftOut) {
  record.KeyNum = 25;
  record.keyPositions[3] = 0;   // no position
  record.keyPositions[4] = 21;  // beyond the device's keys
  image.CurrentKey = 4;
  image.CurrentKeyPosition = 7;
  Collect();
  // KeyNum 25 is cut to 20, and the preset CurrentKeyPosition stays 7.
  EXPECT_EQ(image.KeyNum, 20);
  EXPECT_EQ(image.CurrentKeyPosition, 7);
  image.KeysOnly = true;
  image.InitApply();
  std::vector<std::uint16_t> written;
  for (const Command& c : CommandsOf(0x04)) written.push_back(c.value / 4);
  // value / 4 gives the key index: keys 3 and 4 are left out, and nothing past 11 is written.
  EXPECT_EQ(written, (std::vector<std::uint16_t>{0, 1, 2, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(DeviceImageTest, FullWriteOfTheCurrentProfileInOrder) {
  record.curporfile = 1;
  Collect();
  image.RepeatCount = 2;
  image.InitApply();
  std::vector<std::pair<int, int>> order;  // (command, sub-kind or key index)
  for (const Command& c : Commands())
    order.emplace_back(c.command, c.command == 0x04 ? c.value / 4 : c.subKind);
  // Profile selection, stamp and report rate come first, each written twice in a row before the
  // next.
  std::vector<std::pair<int, int>> expected = {{2, 2}, {2, 2}, {2, 1}, {2, 1}, {3, 0}, {3, 0}};
  for (int key = 0; key < 12; ++key) {
    const int sends = key == 11 ? 2 : 1;  // key 11 is the fire key: its macro goes out behind it
    for (int time = 0; time < 2; ++time) {
      expected.emplace_back(4, key);
      if (sends == 2) expected.emplace_back(8, key);
    }
  }
  // Each lighting write is a header and a mode block.
  for (auto part :
       std::vector<std::pair<int, int>>{{6, 0}, {7, 0}, {9, 0}, {9, 0}, {2, 3}, {2, 5}, {2, 6}, {10, 6}}) {
    expected.push_back(part);
    expected.push_back(part);
  }
  EXPECT_EQ(order, expected);
  // The full write also leaves the simulated mouse on profile 1.
  EXPECT_EQ(mouse.State().currentProfile, 1);
}

TEST_F(DeviceImageTest, EachKeyIsWrittenRepeatCountTimesBeforeTheNext) {
  Collect();
  image.RepeatCount = 4;
  image.KeysOnly = true;
  image.InitApply();
  std::vector<int> keys;
  // Macro writes (command 0x08) are tagged 100 plus their sub-kind, so they stand apart from key
  // indexes in one list.
  for (const Command& c : Commands()) keys.push_back(c.command == 0x08 ? 100 + c.subKind : c.value / 4);
  std::vector<int> expected;
  for (int key = 0; key < 12; ++key) {
    for (int time = 0; time < 4; ++time) {
      expected.push_back(key);
      // Key 11's macro follows each of its action writes, not the whole batch.
      if (key == 11) expected.push_back(100 + key);
    }
  }
  EXPECT_EQ(keys, expected);
}

TEST_F(DeviceImageTest, ASettingIsWrittenWhenOneOfItsRepeatsWas) {
  struct Case {
    const char* name;
    int failedSets, repeats;
    int kind, subKind;
    SettingWrite expected;
  };
  const Case cases[] = {
      {"its one write failed", 1, 1, ReqDpiTable, 0, SettingWrite::kFailed},
      {"three of four writes failed", 3, 4, ReqDpiTable, 0, SettingWrite::kDone},
      {"all four writes failed", 4, 4, ReqDpiTable, 0, SettingWrite::kFailed},
      {"power-down time has nothing to send", 4, 4, ReqDeviceParam, 4, SettingWrite::kNothingToSend},
      {"the action ahead of the fire key's macro failed", 1, 1, ReqKeyAction, 0, SettingWrite::kFailed},
      {"the fire key's action and macro went out", 0, 1, ReqKeyAction, 0, SettingWrite::kDone},
  };
  Collect();
  // Pointing CurrentKeyPosition at the fire key makes a key-action write send its macro too.
  image.CurrentKeyPosition = image.KeyPosition[11];  // the sample's fire key
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mouse.FailNextSets(c.failedSets);
    testing::internal::CaptureStderr();
    // FailNextSets makes that many of the next set reports fail. SendTimes returns kDone if any
    // repeat succeeded and kFailed if none did. Only kFailed prints "setting not written: kind"
    // with the kind to stderr.
    EXPECT_EQ(image.SendTimes(c.repeats, c.kind, 0, c.subKind), c.expected);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("setting not written: kind " + std::to_string(c.kind)) != std::string::npos,
              c.expected == SettingWrite::kFailed)
        << said;
  }
}

TEST_F(DeviceImageTest, FullWriteSaysWhetherEverySettingWasWritten) {
  Collect();
  image.RepeatCount = 2;
  EXPECT_TRUE(image.InitApply());
  mouse.FailNextSets(1);  // one of the two profile selections
  EXPECT_TRUE(image.InitApply());
  mouse.FailNextSets(2);  // both
  // A false result means some setting had every repeat fail.
  EXPECT_FALSE(image.InitApply());
  image.KeysOnly = true;
  mouse.FailNextSets(2);  // both writes of the first key
  EXPECT_FALSE(image.InitApply());
}

TEST_F(DeviceImageTest, BluetoothWritesNoReportRateAndNoMacroKeys) {
  AddMacroGroup(1, {KeyPressMacro({0x05})});
  BindKey(1, 2, 120, "G1", "M1.0");
  record.curporfile = 1;
  record.dpiProfiles[1].rateusbvalue = 3;
  link.BleLinkActive = 1;
  Collect();
  // Over Bluetooth all three rate divisors are 8, whatever rateusbvalue says.
  EXPECT_EQ(image.RateDivisor, (std::array<std::uint8_t, 3>{8, 8, 8}));
  image.InitApply();
  std::vector<std::string> texts;
  bool reportRate = false, key2 = false;
  for (const std::string& text : simBle.SentReports()) {
    reportRate = reportRate || text.starts_with("06 00 00 03 ");
    key2 = key2 || (text.starts_with("06 00 00 04") && text.substr(18, 5) == "08 00");  // value 8
  }
  EXPECT_FALSE(reportRate);
  EXPECT_FALSE(key2);
  EXPECT_FALSE(simBle.SentReports().empty());

  // With the fallback the key gets its default function, in the image only.
  image.BleMacroFallback = true;
  Collect();
  EXPECT_EQ(image.KeyCodes[1][2], 2);
  // Collect clears the fallback flag after using it, and the record keeps function 120 for the
  // key.
  EXPECT_FALSE(image.BleMacroFallback);
  EXPECT_EQ(record.keyMaps[1][KeyButtonName(2)].functionCode, 120);
}

TEST_F(DeviceImageTest, ReadsBackLightingModeDpiLevelAndReportRate) {
  Collect();
  image.SendSetting(ReqDpiTable, 0);
  image.SendSetting(ReqReportRate, 0);
  // With this map, the lighting byte 0x45 read from profile 0 reads back as mode 1.
  image.DeviceModeMap = {{0, 1}, {1, 5}};
  SimMouseState state = mouse.State();
  state.profiles[0].lightingBlocks[0][0] = 0x45;
  state.reportRate = 8;
  mouse.SetState(state);
  image.ReadBackState();
  EXPECT_EQ(image.LedModeRead, 1);
  EXPECT_EQ(image.DpiLevelRead, record.dpiProfiles[0].cruseldpi);
  EXPECT_EQ(image.RateOptionRead, 0);

  // Divisors 1, 2 and 4 read back as options 3, 2 and 1. Divisor 3, like 8 before, gives option 0.
  const std::pair<std::uint8_t, int> rates[] = {{1, 3}, {2, 2}, {4, 1}, {3, 0}};
  for (const auto& [divisor, option] : rates) {
    state.reportRate = divisor;
    mouse.SetState(state);
    image.ReadBackState();
    EXPECT_EQ(image.RateOptionRead, option) << int(divisor);
  }

  state.profiles[0].lightingBlocks[0][0] = 9;  // a mode the map does not know: kept
  mouse.SetState(state);
  image.ReadBackState();
  EXPECT_EQ(image.LedModeRead, 1);

  mouse.SilenceNextReads(100);
  image.ReadBackState();
  // When reads go unanswered, every read-back value is -1.
  EXPECT_EQ(image.LedModeRead, -1);
  EXPECT_EQ(image.DpiLevelRead, -1);
  EXPECT_EQ(image.RateOptionRead, -1);
}

TEST_F(DeviceImageTest, DisconnectGoesToTheBluetoothLibrary) {
  // Disconnect returns 1 and reaches the simulated Bluetooth library exactly once.
  EXPECT_EQ(image.DisconnectBle(), 1);
  EXPECT_EQ(simBle.DisconnectCount(), 1);
}

}  // namespace
}  // namespace mousecfg
