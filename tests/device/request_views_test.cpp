#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "device/dispatch/device_commands.h"

namespace mousecfg {
namespace {

using ByteMap = std::map<std::size_t, std::uint8_t>;
constexpr std::uint8_t kUntouched = 0xEE;

// Adds the width bytes of value at `at`, low byte first.
void PutLe(ByteMap& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct ViewCase {
  const char* kind;
  std::function<void(DeviceRequestBlock&)> store;
  std::function<bool(const DeviceRequestBlock&)> readsBack;
  ByteMap bytes;  // every byte the store writes below ownedFrom
  std::size_t ownedFrom = kRequestDataSize;
};

template <typename Fields>
ViewCase Case(const char* kind, Fields fields, void (*store)(DeviceRequestBlock&, const Fields&),
              Fields (*of)(const DeviceRequestBlock&), ByteMap bytes,
              std::size_t ownedFrom = kRequestDataSize) {
  return {kind, [=](DeviceRequestBlock& r) { store(r, fields); },
          [=](const DeviceRequestBlock& r) { return of(r) == fields; }, std::move(bytes), ownedFrom};
}

std::vector<ViewCase> ViewCases() {
  std::vector<ViewCase> cases;

  ByteMap open;
  for (std::size_t i = 0; i < kOpenNameSize; ++i) open[i] = i < 9 ? "Sim Mouse"[i] : 0;
  PutLe(open, 100, 0x0001, 4);
  PutLe(open, 104, 0x1209, 4);
  cases.push_back(
      Case("0 open", OpenFields{"Sim Mouse", 0x0001, 0x1209}, StoreOpenFields, OpenFieldsOf, open));

  ByteMap status;
  PutLe(status, 0, 1, 4);
  PutLe(status, 4, 0x85, 4);
  PutLe(status, 8, 4, 4);
  cases.push_back(
      Case("1 link status", LinkStatusFields{1, 0x85, 4}, StoreLinkStatusFields, LinkStatusFieldsOf, status));

  ByteMap params = {{0, 2}, {14, 0x81}, {15, 3}, {16, 7}};
  const std::array<std::uint16_t, kStampCount> stamps = {0x1234, 0x5678, 0x9ABC, 0xDEF0};
  for (int p = 0; p < kStampCount; ++p) PutLe(params, 2 + 2 * p, stamps[p], 2);
  PutLe(params, 10, 600, 2);
  PutLe(params, 12, 0x0102, 2);
  cases.push_back(Case("2 device parameters", DeviceParamFields{2, stamps, 600, 0x0102, 0x81, 3, 7},
                       StoreDeviceParamFields, DeviceParamFieldsOf, params));

  cases.push_back(
      Case("3 report rate", ReportRateFields{4}, StoreReportRateFields, ReportRateFieldsOf, {{0, 4}}));

  ByteMap key = {{0, 18}, {1, 0x0A}, {2, 1}, {3, 18}, {4, 0}};
  PutLe(key, 8, 1, 4);
  cases.push_back(Case("4, 5 key action", KeyActionFields{18, {0x0A, 1, 18, 0}, 1}, StoreKeyActionFields,
                       KeyActionFieldsOf, key));

  DpiTableFields dpi{.enableMask = 0x7F, .sensorCodes = {}, .currentLevel = 2, .multipliers = 0xA5A5};
  ByteMap table = {{0, 0x7F}, {36, 3}};  // level 2 is kept as 3
  for (int k = 0; k < kDpiLevelCount; ++k) {
    dpi.sensorCodes[k] = 0x10000u + 0x0101u * (k + 1);
    PutLe(table, 4 + 4 * k, dpi.sensorCodes[k], 4);
  }
  PutLe(table, 40, 0xA5A5, 4);
  cases.push_back(Case("6 DPI table", dpi, StoreDpiTableFields, DpiTableFieldsOf, table));
  dpi.currentLevel = -1;
  table[36] = 0;
  cases.push_back(Case("6 DPI table without a level", dpi, StoreDpiTableFields, DpiTableFieldsOf, table));

  DpiColorFields colors;
  ByteMap colorBytes;
  for (int k = 0; k < kDpiLevelCount; ++k) {
    colors.colors[k] = 0x00332211u + 0x10u * k;
    PutLe(colorBytes, 4 * k, colors.colors[k], 4);
  }
  cases.push_back(Case("7 DPI colours", colors, StoreDpiColorFields, DpiColorFieldsOf, colorBytes));

  MacroFields macro{.slot = 11, .record = {}};
  macro.record.num = 2;
  macro.record.macVal[0] = 0x05;
  cases.push_back(Case("8 macro", macro, StoreMacroFields, MacroFieldsOf, {{0, 11}}, kMacroRecordOffset));

  LightingFields lighting{0x45, 3, 1, 2, 0x7F, 0x8001, {}};
  ByteMap light = {{0, 0x45}, {2, 3}, {3, 1}, {4, 2}, {5, 0x7F}, {6, 0x01}, {7, 0x80}};
  for (int k = 0; k < kLightingColorCount; ++k) {
    lighting.colors[k] = 0x00102030u * (k + 1) & 0x00FFFFFFu;
    PutLe(light, 8 + 4 * k, lighting.colors[k], 4);
  }
  cases.push_back(Case("9 lighting", lighting, StoreLightingFields, LightingFieldsOf, light));

  cases.push_back(Case("10 options", MiscOptionFields{21, 9, 1}, StoreMiscOptionFields, MiscOptionFieldsOf,
                       {{0, 21}, {4, 9}, {5, 1}}));

  InfoFields info;
  ByteMap infoBytes;
  for (std::size_t i = 0; i < kInfoAreaSize; ++i)
    infoBytes[i] = info.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  cases.push_back(Case("112, 113 information", info, StoreInfoFields, InfoFieldsOf, infoBytes));
  return cases;
}

TEST(RequestViewsTest, EachKindsFieldsReadBackAndLieAtTheirBytes) {
  for (const ViewCase& c : ViewCases()) {
    SCOPED_TRACE(c.kind);
    DeviceRequestBlock block;
    block.Data.fill(kUntouched);
    c.store(block);
    EXPECT_TRUE(c.readsBack(block));
    for (std::size_t i = 0; i < std::min<std::size_t>(c.ownedFrom, 128); ++i) {
      const auto expected = c.bytes.find(i);
      EXPECT_EQ(block.Data[i], expected == c.bytes.end() ? kUntouched : expected->second) << "byte " << i;
    }
  }
}

TEST(RequestViewsTest, ALongProductNameKeepsItsEndingZero) {
  DeviceRequestBlock block;
  block.Data.fill(kUntouched);
  StoreOpenFields(block, {std::string(150, 'x'), 1, 2});
  EXPECT_EQ(OpenFieldsOf(block).productName, std::string(kOpenNameSize - 1, 'x'));
  EXPECT_EQ(block.Data[kOpenNameSize - 1], 0);
}

}  // namespace
}  // namespace mousecfg
