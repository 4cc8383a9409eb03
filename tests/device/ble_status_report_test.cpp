// The device's answers over the Bluetooth link stored where the program keeps each value.
#include <functional>

#include "device/ble_fixture.h"
#include "device/dispatch/device_commands.h"

namespace mousecfg {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kProfile = 1;  // the page's current profile in these tests
constexpr int kLedMode = 2;  // and its current lighting mode

// Answers go straight to HandleBleStatusReport against a staged request block, so each case sees
// the effect of one answer alone.
class BleAnswerTest : public BleTest {
 protected:
  BleAnswerTest() {
    page.currentProfile = kProfile;
    page.currentLedMode = kLedMode;
    MouseConfigRecord& r = Record();
    // The sleep time starts at 5 minutes, a value no sleep case expects, so every sleep case shows
    // that its answer was stored.
    r.SleepTime = 5;
    // Straight line and ripple start off, so sensor byte 0x83 visibly turns them on. Smooth line
    // starts on, so byte 0x00 shows that it is kept.
    r.StraightLineCorrectEn = r.RippleCtrlEn = 0;
    r.SmoothLineEn = 1;
    // Level 3 is what the level cases expect when a level byte of 0 or 9 is refused.
    r.dpiProfiles[kProfile].cruseldpi = 3;
    // Code 0x20 stands for three gears; gear 2 alone has code 0x30.
    r.gearTable.sensorCode = {{1, 0x20}, {2, 0x30}, {3, 0x20}, {4, 0x20}};
    // Gears 1 and 3 have code 0x20 with multiplier 0, gear 4 has 0x20 with multiplier 1, and gear
    // 2 has no multiplier.
    r.gearTable.multiplier = {{1, 0}, {3, 0}, {4, 1}};
    // Gear 9 has no table entry, so a level whose code matches no gear keeps showing 9.
    for (DpiLevel& level : r.dpiProfiles[kProfile].levels) level.gear = 9;
    // Brightness 1 is what stays when a mode block or its brightness byte is refused.
    r.ledModes[kProfile][kLedMode].brightnessvalue = 1;
  }
  // Stages what the read asked for, as the read dispatcher leaves it, and hands over the answer.
  BleStatusUpdate Answer(int kind, int subKindOrPart, const Bytes& answer, bool pending = false) {
    {
      std::lock_guard lock(link.RequestMutex);
      link.DeviceRequest.Kind = static_cast<std::uint8_t>(kind);
      link.DeviceRequest.SubKind = static_cast<std::uint8_t>(subKindOrPart);
      // The sub-kind and the lighting part both take the one argument, so this helper serves
      // sub-kind reads and lighting part reads alike.
      link.DeviceRequest.LightingReadPart = static_cast<std::uint8_t>(subKindOrPart);
    }
    // The kind is passed the way HandleEvents passes the low four bits of the event code, and
    // pending stands in for the flag that link-up sets.
    return HandleBleStatusReport(BleAnswerTargets::Of(page), AnswerText(kind, subKindOrPart, answer), kind,
                                 pending);
  }

 public:
  // What the table's rows look at.
  MouseConfigRecord& Rec() { return Record(); }
  // These accessors are public so the helpers and table lambdas below can reach them. Dpi and Led
  // always look at profile 1 and lighting mode 2.
  ApplyPage& Page() { return page; }
  const DeviceRequestBlock& Request() const { return link.DeviceRequest; }
  DpiProfile& Dpi() { return Record().dpiProfiles[kProfile]; }
  LedModeSettings& Led() { return Record().ledModes[kProfile][kLedMode]; }
};

std::int64_t SleepMinutes(BleAnswerTest& t) { return t.Rec().SleepTime; }
std::int64_t CurrentLevel(BleAnswerTest& t) { return t.Dpi().cruseldpi; }
std::int64_t Gear(BleAnswerTest& t, int level) { return t.Dpi().levels[level].gear; }

TEST_F(BleAnswerTest, EachKindStoresItsValueWhereTheProgramKeepsIt) {
  struct Case {
    const char* name;
    int kind;
    // For kind 9, part 2 is the mode block. Brightness byte 2 is stored as 4, and a brightness
    // byte of 7 is refused. Colour byte 0x05 enables colours 0 and 2. A first byte of 0 or 8 drops
    // the whole block.
    int subKindOrPart;
    // Two-byte sleep and power-down values are little-endian, so 0xA0, 0x0F is 4000 s and 0x2C,
    // 0x01 is 300 s. The sleep cases expect 30 s to become 1 minute, 150 s to truncate to 2, and
    // 4000 s to give 1.
    Bytes answer;
    // Reads the single value a case checks. An int64 fits every field compared here, including
    // 0xFF112233 colours.
    std::function<std::int64_t(BleAnswerTest&)> observed;
    std::int64_t expected;
  };
  // Stamps are big-endian pairs, with stamp 3 in bytes 6 and 7. The level byte counts from 1, so
  // bytes 1 to 8 map to levels 0 to 7. Enable byte 0x05 sets levels 0 and 2, so the check gives
  // 0*10+1. Colours take three bytes per level, with level 1 starting at byte 3, and are stored as
  // 0xFF followed by R, G and B.
  const Case cases[] = {

      {"sleep of 30 s is 1 min", 2, 3, {30, 0}, SleepMinutes, 1},
      {"sleep of 4000 s is 1 min", 2, 3, {0xA0, 0x0F}, SleepMinutes, 1},
      {"sleep of 3600 s is 60 min", 2, 3, {0x10, 0x0E}, SleepMinutes, 60},
      {"sleep of 150 s is 2 min", 2, 3, {150, 0}, SleepMinutes, 2},
      {"sensor 0x83: straight line", 2, 5, {0x83}, [](auto& t) { return t.Rec().StraightLineCorrectEn; }, 1},
      {"sensor 0x83: ripple", 2, 5, {0x83}, [](auto& t) { return t.Rec().RippleCtrlEn; }, 1},
      {"sensor 0x00: smooth line kept", 2, 5, {0x00}, [](auto& t) { return t.Rec().SmoothLineEn; }, 1},
      {"lift-off", 2, 6, {2}, [](auto& t) { return t.Rec().LODHeight; }, 2},
      {"current profile", 2, 2, {2}, [](auto& t) { return t.Page().currentProfile.load(); }, 2},
      {"current profile 3 counts as 0", 2, 2, {3}, [](auto& t) { return t.Page().currentProfile.load(); }, 0},
      {"stamp 0 high byte first",
       2,
       1,
       {0x12, 0x34, 0, 0, 0, 0, 0xAB, 0xCD},
       [](auto& t) { return t.Page().deviceStamps[0].load(); },
       0x1234},
      {"stamp 3 from bytes 6 and 7",
       2,
       1,
       {0x12, 0x34, 0, 0, 0, 0, 0xAB, 0xCD},
       [](auto& t) { return t.Page().deviceStamps[3].load(); },
       0xABCD},
      {"power-down seconds into the request block",
       2,
       4,
       {0x2C, 0x01},
       [](auto& t) { return DeviceParamFieldsOf(t.Request()).powerDownSeconds; },
       300},
      {"extra key action into the request block",
       5,
       0,
       {1, 2, 3, 4},
       [](auto& t) { return KeyActionFieldsOf(t.Request()).action[3]; },
       4},
      {"option 1 into the request block",
       10,
       1,
       {7},
       [](auto& t) { return MiscOptionFieldsOf(t.Request()).optionOne; },
       7},
      {"option 5 into the request block",
       10,
       5,
       {7},
       [](auto& t) { return MiscOptionFieldsOf(t.Request()).optionFive; },
       7},
      {"level byte 1 is level 0", 6, 0, {0xFF, 1}, CurrentLevel, 0},
      {"level byte 8 is level 7", 6, 0, {0xFF, 8}, CurrentLevel, 7},
      {"level byte 0 changes nothing", 6, 0, {0xFF, 0}, CurrentLevel, 3},
      {"level byte 9 changes nothing", 6, 0, {0xFF, 9}, CurrentLevel, 3},
      {"enable bits",
       6,
       0,
       {0x05, 1},
       [](auto& t) { return t.Dpi().levels[1].enabled * 10 + t.Dpi().levels[2].enabled; },
       1},
      // Level 0: code 0x20, multiplier 0 (gears 1 and 3: the last); level 1: code 0x20,
      // multiplier 1 (gear 4); level 2: a code no gear has.
      {"two gears of one code: the last",
       6,
       0,
       {0xFF, 1, 0x20, 0, 0x20, 0, 0x99, 0},
       [](auto& t) { return Gear(t, 0); },
       3},
      {"the gear of the multiplier",
       6,
       0,
       {0xFF, 1, 0x20, 0, 0x20, 0, 0x99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0},
       [](auto& t) { return Gear(t, 1); },
       4},
      {"no gear of the code: kept",
       6,
       0,
       {0xFF, 1, 0x20, 0, 0x20, 0, 0x99, 0},
       [](auto& t) { return Gear(t, 2); },
       9},
      {"DPI colours come as G, R, B",
       7,
       0,
       {0, 0, 0, 0x22, 0x11, 0x33},
       [](auto& t) { return t.Dpi().levels[1].colour; },
       0xFF112233},
      {"mode block: speed",
       9,
       2,
       {3, 1, 2, 0x05, 0x22, 0x11, 0x33},
       [](auto& t) { return t.Led().frequencyvalue; },
       3},
      {"mode block: direction", 9, 2, {3, 1, 2}, [](auto& t) { return t.Led().directionsel; }, 1},
      {"mode block: brightness", 9, 2, {3, 1, 2}, [](auto& t) { return t.Led().brightnessvalue; }, 4},
      {"mode block: brightness byte 7 leaves it",
       9,
       2,
       {3, 1, 7},
       [](auto& t) { return t.Led().brightnessvalue; },
       1},
      {"mode block: colour enables",
       9,
       2,
       {3, 1, 2, 0x05},
       [](auto& t) { return t.Led().colours[2].enabled; },
       1},
      {"mode block: colours come as G, R, B",
       9,
       2,
       {3, 1, 2, 0x05, 0x22, 0x11, 0x33},
       [](auto& t) { return t.Led().colours[0].colour; },
       0xFF112233},
      {"mode block with first byte 0 changes nothing",
       9,
       2,
       {0, 1, 2},
       [](auto& t) { return t.Led().brightnessvalue; },
       1},
      {"mode block with first byte 8 changes nothing",
       9,
       2,
       {8, 1, 2},
       [](auto& t) { return t.Led().directionsel; },
       0}};
  // Each case restores the record and the page's selection, because the current-profile cases move
  // currentProfile and the other cases write into the record.
  const MouseConfigRecord baseline = Record();
  for (const Case& c : cases) {
    Record() = baseline;
    page.currentProfile = kProfile;
    page.currentLedMode = kLedMode;
    Answer(c.kind, c.subKindOrPart, c.answer);
    EXPECT_EQ(c.observed(*this), c.expected) << c.name;
  }
}

// Kinds other than 1, 2, 5, 6, 7, 9 and 10 must give an empty update and leave both the record and
// the request data as they were.
TEST_F(BleAnswerTest, KindsThatCarryNothingTheProgramUsesChangeNothing) {
  const MouseConfigRecord before = Record();
  for (int kind : {0, 3, 4, 8, 11, 12, 13, 14, 15}) {
    std::array<std::uint8_t, kRequestDataSize> data{};
    {
      std::lock_guard lock(link.RequestMutex);
      data = link.DeviceRequest.Data;
    }
    // Filling all 32 bytes with 0x5A gives every field a non-zero value that would show if it were
    // stored.
    EXPECT_EQ(Answer(kind, 1, Bytes(32, 0x5A)), BleStatusUpdate{}) << kind;
    EXPECT_EQ(Record(), before) << kind;
    EXPECT_EQ(link.DeviceRequest.Data, data) << kind;
  }
  // Sub-kinds and parts without a meaning, too.
  for (const auto& [kind, sub] : std::vector<std::pair<int, int>>{{2, 0}, {2, 7}, {10, 6}, {9, 0}, {9, 3}})
    EXPECT_EQ(Answer(kind, sub, Bytes(32, 0x5A)), BleStatusUpdate{}) << kind << "/" << sub;
  EXPECT_EQ(Record(), before);
  EXPECT_EQ(MiscOptionFieldsOf(link.DeviceRequest).moveWake, 0);
}

TEST_F(BleAnswerTest, LinkStateAnswerReloadsTheChipsGearsAndShowsTheBatteryOnlyWhenPending) {
  struct Case {
    const char* name;
    Bytes answer;
    bool pending;
    BleStatusUpdate update;
  };
  // Answers naming chip 4 must report this gear count unchanged.
  const int gears = Record().DPI_GEAR_NUM;
  // Byte 1 holds the battery: its top bit means charging and its low seven bits the level, so
  // 0x80|90 is 90 while charging, and 0x7F (127) shows as 100. Byte 2 is the chip index. Without
  // pending, no battery is shown.
  const Case cases[] = {
      {"charging, pending", {1, 0x80 | 90, 4}, true, {true, gears, true, BatteryDisplay{90}, true}},
      {"not charging, not pending", {1, 15, 4}, false, {true, gears, false, std::nullopt, true}},
      {"a level above 100 shows 100", {1, 0x7F, 4}, true, {true, gears, false, BatteryDisplay{100}, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer(1, 0, c.answer, c.pending), c.update) << c.name;
  EXPECT_EQ(Record().chipIndex, 4);
  EXPECT_EQ(page.config.lastChipIndex, 4);

  // Another chip: its gears are read from the device description.
  const BleStatusUpdate update = Answer(1, 0, {1, 50, 77});
  EXPECT_EQ(Record().chipIndex, 77);
  EXPECT_TRUE(page.config.chipIndexChanged);
  EXPECT_EQ(update.dpiToastMax, Record().DPI_GEAR_NUM);
}

TEST_F(BleAnswerTest, LightingHeaderTakesTheModeAndAsksTheMouseForItsBlock) {
  // Mode 5 of the page is the one mapped to byte 0x83.
  Record().ledModeMap[5] = 0x83;
  SimMouseState state = mouse.State();
  // The mouse's profile 0 holds the block that gets read, but its speed 4 must land under mode 5
  // of profile 1.
  state.profiles[0].lightingBlocks[3][0] = 4;  // the block of mode 3: speed 4
  mouse.SetState(state);

  // 0xC3 without bit 6 is 0x83, and the mask bytes 0x34 and 0x12 give 0x1234.
  Answer(9, 1, {0xC3, 0x34, 0x12});  // bit 6, power saving, is not part of the mode
  EXPECT_EQ(LightingFieldsOf(link.DeviceRequest).modeByte, 0x83);
  EXPECT_EQ(link.DeviceRequest.LightingReadPart, 2);
  EXPECT_EQ(Record().ledModeMask, 0x1234);
  EXPECT_EQ(page.currentLedMode, 5);
  const std::vector<std::pair<int, int>> sent = BleCommandList();
  ASSERT_FALSE(sent.empty());
  // 0x89 is kind 9 with the read bit 0x80 set.
  EXPECT_EQ(sent.back(), (std::pair<int, int>{0x89, 0}));
  std::array<std::uint8_t, 8> head{};
  HexTextToBytes(simBle.SentReports().back(), head);
  // The block offset sits little-endian in bytes 6 and 7. The offsets 75 for mode 3 and 125 for
  // mode 5 step by 25 per mode.
  EXPECT_EQ(head[6] | (head[7] << 8), 75) << "the block of mode 3";

  // The mouse's answer completes the read: mode 5's block of the current profile.
  HandleEvents();
  EXPECT_EQ(Record().ledModes[kProfile][5].frequencyvalue, 4);

  // A mode outside 0x81..0x89 leaves the mode and mask, but its block is still asked for.
  Answer(9, 1, {0x05, 0xFF, 0xFF});
  EXPECT_EQ(Record().ledModeMask, 0x1234);
  EXPECT_EQ(page.currentLedMode, 5);
  HexTextToBytes(simBle.SentReports().back(), head);
  EXPECT_EQ(head[6] | (head[7] << 8), 125);
}

}  // namespace
}  // namespace mousecfg
