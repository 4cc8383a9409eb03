/*
 * Checks how the device image writes one key's function. SetKey or Collect puts a code into the
 * image and selects the current key, SendSetting sends it, and the fixture's wire log is read back
 * as commands. Command 0x04 carries the key's four-byte action at offset 4 × key, and for macro
 * functions 0x08 chunks carry the macro stream into the key's slot, which MouseMacro decodes from
 * the simulated mouse.
 */
#include "device/image/key_action.h"

#include "device/image_fixture.h"

namespace mousecfg {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kKey = 3;  // UI key 3 sits at device position 3 on the sample device

class KeyActionTest : public ImageTest {
 protected:
  // Makes code the function of key 3 in the image, as a one-part key write finds it.
  void SetKey(KeyFunctionCode code, int profile = 0) {
    // Setting both CurrentKey and CurrentKeyPosition makes SendSetting(ReqKeyAction) write key 3
    // and nothing else.
    image.KeyCodes[profile][kKey] = code;
    image.CurrentKey = kKey;
    image.CurrentKeyPosition = kKey;
  }
};

TEST_F(KeyActionTest, FixedFunctionsAndKeysGoOutAsTheirActions) {
  // Each row pairs codes with the action bytes each must produce, index for index. Codes from 256
  // up send a key: 260 gives {2, 4, 0, 0} and 256 + 0xE7 gives {2, 0xE7, 0, 0}. The row of zeros
  // lists codes, -1 among them, that send the zero action.
  const std::vector<std::pair<std::vector<KeyFunctionCode>, std::vector<Bytes>>> table = {
      {{0}, {{0, 0, 0, 0}}},
      {{1, 2, 3, 4, 5}, {{1, 1, 0, 0}, {1, 4, 0, 0}, {1, 2, 0, 0}, {1, 8, 0, 0}, {1, 0x10, 0, 0}}},
      {{6, 11, 12}, {{8, 3, 0, 0}, {8, 1, 0, 0}, {8, 2, 0, 0}}},
      {{10}, {{6, 3, 0, 0}}},
      {{16, 17, 20, 21, 53}, {{7, 4, 0, 0}, {7, 2, 0, 0}, {7, 1, 0, 0}, {7, 1, 0, 0}, {7, 3, 0, 0}}},
      {{22, 50, 51}, {{9, 3, 0, 0}, {9, 1, 0, 0}, {9, 2, 0, 0}}},
      {{23, 24, 25, 26}, {{9, 4, 0, 0}, {9, 4, 1, 0}, {9, 4, 2, 0}, {9, 4, 3, 0}}},
      {{27, 28, 52}, {{3, 1, 0, 0}, {3, 2, 0, 0}, {3, 3, 0, 0}}},
      {{29, 30, 31}, {{4, 0x23, 2, 0}, {4, 0x83, 1, 0}, {4, 0x8A, 1, 0}}},
      {{32, 98, 33, 99}, {{4, 0xE9, 0, 0}, {4, 0xE9, 0, 0}, {4, 0xEA, 0, 0}, {4, 0xEA, 0, 0}}},
      {{34, 35, 36, 37, 38, 39},
       {{4, 0xB6, 0, 0},
        {4, 0xB5, 0, 0},
        {4, 0xE2, 0, 0},
        {4, 0xCD, 0, 0},
        {4, 0x92, 1, 0},
        {4, 0xB7, 0, 0}}},
      {{111, 112}, {{4, 0x6F, 0, 0}, {4, 0x70, 0, 0}}},
      {{113, 114, 115, 116}, {{0x0B, 1, 0, 0}, {0x0B, 0x81, 0, 0}, {5, 1, 0, 0}, {5, 0x81, 0, 0}}},
      {{117, 118}, {{2, 0x4B, 0, 0}, {2, 0x4E, 0, 0}}},
      {{7, 8, 9, 13, 14, 15, 18, 19, 40, 49, 54, 97, 119, -1}, std::vector<Bytes>(14, Bytes{0, 0, 0, 0})},
      {{260, 265, 256 + 0xE7}, {{2, 4, 0, 0}, {2, 9, 0, 0}, {2, 0xE7, 0, 0}}},
  };
  for (const auto& [codes, actions] : table) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      SCOPED_TRACE(codes[i]);
      // Clearing the wire for each profile lets the assertion see just this write: one command at
      // offset 4 × 3 = 12.
      for (int profile = 0; profile < kProfileCount; ++profile) {  // the same in every profile
        SetKey(codes[i], profile);
        wire.clear();
        image.SendSetting(ReqKeyAction, profile);
        ASSERT_EQ(Commands(), (std::vector<Command>{{0x04, 0, 4 * kKey, actions[i]}}));
      }
    }
  }
}

TEST_F(KeyActionTest, UserMacroGoesToTheKeysSlotBehindItsAction) {
  struct Case {
    const char* name;
    std::uint8_t loopByte;
    std::uint8_t loopMode;
  };
  // The macro's loop byte selects the action's second byte: 0, 1 and 2 pass through, while 5 gives
  // 2.
  const Case cases[] = {
      {"times", 0, 0}, {"while held", 1, 1}, {"until clicked", 2, 2}, {"a loop byte with higher bits", 5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    macros.store.Groups().clear();
    AddMacroGroup(1, {KeyPressMacro({0x05}), KeyPressMacro({0x04, 0x06}, 10, c.loopByte)});
    // Binding M1.1, the two-step macro, lets the checks below tell it apart from the one-step
    // M1.0.
    BindKey(0, kKey, 120, "G1", "M1.1");
    Collect();
    image.CurrentKey = kKey;
    image.CurrentKeyPosition = kKey;
    wire.clear();
    image.SendSetting(ReqKeyAction, 0);
    ASSERT_EQ(CommandsOf(0x04), (std::vector<Command>{{0x04, 0, 12, {0x0A, c.loopMode, kKey, 0}}}));
    EXPECT_EQ(Commands().size(), 2u);  // the action, then the macro in one chunk
    // The slot holds both steps with 0x06 second, so M1.1 was sent and not M1.0.
    EXPECT_EQ(MouseMacro(kKey).num, 2);
    EXPECT_EQ(MouseMacro(kKey).macVal[1], 0x06);
  }
}

TEST_F(KeyActionTest, KeysWithoutAMacroToSendGetNoFunction) {
  AddMacroGroup(1, {MacroRecord{}, KeyPressMacro({0x05})});
  AddMacroGroup(2, {KeyPressMacro({0x06})});
  struct Case {
    const char* name;
    std::string group, macro;
  };
  // Each case leaves the binding pointing at no usable macro: an empty one, an unknown GUID, an
  // unknown group, or a macro that exists in G1 but not in G2. BindKey overwrites the same entry
  // each time.
  const Case cases[] = {
      {"a macro without steps", "G1", "M1.0"},
      {"a macro GUID no group holds", "G1", "M9.9"},
      {"a group GUID that does not exist", "G9", "M1.1"},
      {"a macro of another group", "G2", "M1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BindKey(0, kKey, 150, c.group, c.macro);
    Collect();
    image.CurrentKey = kKey;
    image.CurrentKeyPosition = kKey;
    wire.clear();
    image.SendSetting(ReqKeyAction, 0);
    EXPECT_EQ(Commands(), (std::vector<Command>{{0x04, 0, 12, {0, 0, 0, 0}}}));
  }
}

TEST_F(KeyActionTest, BuiltinMacrosGoToTheKeysSlot) {
  const MacroItem& shortcut = image.ShortCutMac.at(2);
  const MacroItem& other = image.OtherKeyMac.at(1);
  struct Case {
    KeyFunctionCode code;
    MacroRecord sent;
  };
  // In these cases code 105 takes ShortCutMac[2], 101 takes OtherKeyMac[1] after
  // TranslateMacroForDevice, and 100 takes OtherKeyMac[0] unchanged.
  const Case cases[] = {
      {105, shortcut.body},                        // as stored
      {101, TranslateMacroForDevice(other.body)},  // translated
      {100, image.OtherKeyMac.at(0).body},         // as stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_GT(c.sent.num, 0);
    SetKey(c.code);
    wire.clear();
    image.SendSetting(ReqKeyAction, 0);
    ASSERT_EQ(CommandsOf(0x04), (std::vector<Command>{{0x04, 0, 12, {0x0A, 0, kKey, 0}}}));
    const auto stream = EncodeMacroStream(c.sent);
    ASSERT_TRUE(stream.has_value());
    std::vector<std::uint8_t> sent;
    // A macro may span several 0x08 chunks, so their payloads are joined before comparing them
    // with the whole encoded stream.
    for (const Command& chunk : CommandsOf(0x08))
      sent.insert(sent.end(), chunk.payload.begin(), chunk.payload.end());
    EXPECT_EQ(sent, *stream);
  }
}

TEST_F(KeyActionTest, FireKeyAddsTheFireValueToEveryDelay) {
  // The second FireValue entry, 20, is what the expected macro adds to each step's delay. The
  // action's loop byte is 1 here.
  image.FireValue = {5, 20, 0};
  image.FirePending = true;
  SetKey(kFireKeyCode, 1);
  image.SendSetting(ReqKeyAction, 1);
  EXPECT_EQ(CommandsOf(0x04), (std::vector<Command>{{0x04, 0, 12, {0x0A, 1, kKey, 0}}}));
  MacroRecord expected = TranslateMacroForDevice(image.OtherKeyMac.at(2).body);
  ASSERT_GT(expected.num, 0);
  for (int step = 0; step < expected.num; ++step) expected.macDly[step] += 20;
  EXPECT_EQ(EncodeMacroStream(MouseMacro(kKey)), EncodeMacroStream(expected));
  EXPECT_FALSE(image.FirePending);
}

TEST_F(KeyActionTest, MissingBuiltinMacroOrEmptyOneGivesNoFunction) {
  // Two entries are left. Code 103 reads ShortCutMac[0] below and 105 read [2] above, so 106 finds
  // no macro and sends the zero action.
  image.ShortCutMac.resize(2);
  SetKey(106);
  image.SendSetting(ReqKeyAction, 0);
  EXPECT_EQ(Commands(), (std::vector<Command>{{0x04, 0, 12, {0, 0, 0, 0}}}));

  // An empty built-in macro still goes out behind its action.
  image.ShortCutMac[0].body = MacroRecord{};
  image.ShortCutMac[0].body.macRpt = 1;
  SetKey(103);
  wire.clear();
  image.SendSetting(ReqKeyAction, 0);
  // The empty macro (macRpt 1, no steps) still gives a 0x08 chunk at offset 0 of slot 3 with
  // payload {1, 0, 0, 0}.
  EXPECT_EQ(Commands(),
            (std::vector<Command>{{0x04, 0, 12, {0x0A, 0, kKey, 0}}, {0x08, kKey, 0, {1, 0, 0, 0}}}));
}

TEST_F(KeyActionTest, ExtraBankMacrosShareTheSlotsOfMainKeys0And1) {
  AddMacroGroup(1, {KeyPressMacro({0x07})});
  BindKey(0, 18, 120, "G1", "M1.0");
  BindKey(0, 19, 120, "G1", "M1.0");
  for (int key : {18, 19}) {
    SCOPED_TRACE(key);
    // CurrentKey is set before Collect, which the assertion shows sets CurrentKeyPosition to the
    // same key.
    image.CurrentKey = key;
    Collect();
    ASSERT_EQ(image.CurrentKeyPosition, key);
    wire.clear();
    image.SendSetting(ReqExtraKeyAction, 0);
    // Keys 18 and 19 write command 0x05 at offsets 4 × 0 and 4 × 1, and their macros land in slots
    // 0 and 1.
    const std::uint8_t index = key == 18 ? 0 : 1;
    EXPECT_EQ(CommandsOf(0x05),
              (std::vector<Command>{{0x05, 0, static_cast<std::uint16_t>(4 * index), {0x0A, 0, index, 0}}}));
    EXPECT_EQ(CommandsOf(0x08).at(0).subKind, index);
    EXPECT_EQ(MouseMacro(index).macVal[0], 0x07);
  }
}

}  // namespace
}  // namespace mousecfg
