#pragma once
// The sample device's configuration, a macro store and a device image on the simulated mouse.
#include <vector>

#include "config/dpi/dpi_gears.h"
#include "config/keys/key_function_texts.h"
#include "config/model/mouse_config_model.h"
#include "device/image/device_image.h"
#include "device/link_fixture.h"
#include "device/macro/macro_stream.h"
#include "macro/document/macro_list_file.h"
#include "macro/macro_test_support.h"

namespace mousecfg {

inline fs::path SampleDeviceFolder() { return fs::path(MOUSECFG_SOURCE_RES) / "MouseVanta/MouseA"; }
inline fs::path SampleMacroFolder() { return fs::path(MOUSECFG_SOURCE_RES) / "MouseVanta"; }

// The record as the program reads it for the sample device on sensor chip 4.
inline MouseConfigRecord SampleRecord(int chip = 4) {
  MouseConfigModel model;
  model.deviceFolder = SampleDeviceFolder();
  model.record.chipIndex = chip;
  model.LoadDeviceFeatures();
  model.record.Load(model.deviceFolder);
  model.LoadDpiTables(kSavedDpiListPrefix);
  model.record.RefreshKeyEntryTexts();
  return model.record;
}

// A macro of key presses, each with the given delay.
inline MacroRecord KeyPressMacro(std::vector<std::uint8_t> keys, std::uint32_t delay = 10,
                                 std::uint8_t loopByte = 0) {
  MacroRecord record{};
  record.macRpt = 1;
  record.rptType = loopByte;
  for (std::uint8_t key : keys) {
    record.macVal[record.num] = key;
    record.macSta[record.num] = MacroStepState::KeyDown;
    record.macDly[record.num] = delay;
    ++record.num;
  }
  return record;
}

class ImageTest : public LinkTest {
 protected:
  ImageTest() {
    image.ShortCutMac = LoadMacroList(SampleMacroFolder() / "ShortCutMac.json");
    image.OtherKeyMac = LoadMacroList(SampleMacroFolder() / "OtherKeyMac.json");
    image.RepeatCount = 1;
  }

  // A group "G<n>" with macros "M<n>.<i>" holding the given bodies.
  void AddMacroGroup(int n, std::vector<MacroRecord> bodies) {
    MacroGroup group{"G" + std::to_string(n), u"group", {}};
    for (std::size_t i = 0; i < bodies.size(); ++i)
      group.macros.push_back({"M" + std::to_string(n) + "." + std::to_string(i), u"macro", bodies[i], 0, {}});
    macros.store.Groups().push_back(group);
  }
  void BindKey(int profile, int key, KeyFunctionCode code, std::string group = "", std::string macro = "") {
    KeyEntry& entry = record.keyMaps[profile][KeyButtonName(key)];
    entry.functionCode = code;
    entry.grpGuid = std::move(group);
    entry.macGuid = std::move(macro);
  }
  void Collect() { image.CollectFromConfig(record, macros.store); }

  // The commands set, as (command, sub-kind, value) with their payload.
  struct Command {
    std::uint8_t command, subKind;
    std::uint16_t value;
    std::vector<std::uint8_t> payload;
    bool operator==(const Command&) const = default;
  };
  std::vector<Command> Commands() const {
    std::vector<Command> commands;
    for (const FeatureReport& r : SetReports())
      commands.push_back({r[3], r[5], static_cast<std::uint16_t>(r[6] | (r[7] << 8)),
                          std::vector<std::uint8_t>(r.begin() + 9, r.begin() + 9 + r[8])});
    return commands;
  }
  std::vector<Command> CommandsOf(std::uint8_t command) const {
    std::vector<Command> found;
    for (const Command& c : Commands()) {
      if (c.command == command) found.push_back(c);
    }
    return found;
  }
  // The macro the simulated mouse holds in a slot of a profile.
  MacroRecord MouseMacro(int slot, int profile = 0) const {
    const SimMouseState state = mouse.State();
    return DecodeMacroStream(state.profiles[profile].macroStreams[slot]);
  }

  MouseConfigRecord record = SampleRecord();
  test::StoreHarness macros;
  DeviceImage image{link};
};

}  // namespace mousecfg
