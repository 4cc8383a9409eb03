// The More menu of the mouse page and its items: export the configuration to an exchange file,
// import one, or go back to the factory configuration. After an import or a reset every profile
// gets a new stamp and the whole current profile is written to the mouse.
//
// Import and reset change the configuration file, the record and the stamps only while they hold
// deviceBusy, claimed before anything else and handed to the write they start: a write already
// running would otherwise stamp the mouse as up to date with the old profile.
#include <array>

#include "config/description/device_features.h"
#include "config/files/mouse_config_file.h"
#include "config/settings/record_options.h"
#include "macro/store/macro_store.h"
#include "pages/mouse/mouse_page.h"
#include "pages/mouse/option_groups.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/option.h"
#include "platform/fs/json_file.h"
#include "platform/ini/ini.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr const char* kMoreMenuSkin = "mouse_exmenu.xml";
constexpr const char* kMacroUsedSection = "MacUsed";
constexpr const char* kDpiOptionGroup = "MouseDPIOption";
constexpr size_t kResetValueLength = 259;  // characters of a [Reset] value taken

}  // namespace

// Opens the menu below the button, its top-left corner at the button's bottom-left one: the button
// sits at the top of the window, so the menu opens inside it. A menu still open from before goes
// first.
void MousePage::OpenMoreMenu(CControlUI& sender, const std::string&) {
  if (keysOnlyWrite || !mainWindow || !paintManager) return;
  if (CMenuWnd* previous = moreMenu.get()) previous->DestroyWindow();
  moreMenu.reset();
  const RECT button = sender.GetPos();
  const POINT anchor = mainWindow->ClientToScreen({button.left, button.bottom});
  auto* menu = new CMenuWnd;
  menu->Init(nullptr, kMoreMenuSkin, anchor, paintManager);
  if (!menu->IsWindow()) {
    DebugOutput(std::string("the More menu cannot be built from ") + kMoreMenuSkin);
    delete menu;
    return;
  }
  moreMenu = WindowRef<CMenuWnd>(menu);
}

void MousePage::OnConfigMenu(CControlUI*, TNotifyUI& msg) {
  const auto* payload = std::any_cast<std::string>(&msg.payload);
  // Every item works on the files of a device page; none is loaded yet.
  if (!payload || config.deviceFolder.empty()) return;
  const std::string item = *payload;
  struct Row {
    std::string_view item;
    void (MousePage::*handler)();
  };
  static constexpr std::array<Row, 3> kRows = {{
      {"Export", &MousePage::ExportConfig},
      {"Import", &MousePage::ImportConfig},
      {"Reset", &MousePage::ResetConfig},
  }};
  for (const Row& row : kRows) {
    if (item == row.item) (this->*row.handler)();
  }
}

ConfigExchangeUi MousePage::ExchangeUi() {
  return {dialogs_,
          boxes_,
          mainWindow,
          ledModeView.errorText,
          ledModeView.importErrorText,
          ledModeView.okText,
          texts.exportTitle,
          texts.importTitle};
}

// What is exported is the configuration file as last saved.
void MousePage::ExportConfig() {
  ExportMouseConfig(ExchangeUi(), deviceName, DeviceConfigFile(config.deviceFolder, kMouseConfigFileName));
}

void MousePage::ImportConfig() {
  if (!ClaimDeviceForConfigChange()) return;
  if (ImportMouseConfig(ExchangeUi(), deviceName,
                        DeviceConfigFile(config.deviceFolder, kMouseConfigFileName)) == 0) {
    deviceBusy = false;
    return;
  }
  LoadProfile(BusyHold::kHandedOver);
  OpenKeyChooser();
  RenewStampsAndWriteAll();
}

// Back to the factory configuration and the factory power and sensor options. When the factory
// configuration cannot be put in place the rest still runs on the configuration as it is, and the
// user is told.
void MousePage::ResetConfig() {
  if (!ClaimDeviceForConfigChange()) return;
  const bool restored = RestoreFactoryConfig();
  ResetPowerAndSensorOptions();
  config.reloadFactoryDpiLists = true;
  LoadProfile(BusyHold::kHandedOver);
  OpenKeyChooser();
  IniDeleteKey(DeviceFeatureFile(config.deviceFolder), kMacroUsedSection, std::to_string(currentProfile));
  UpdateMacroUsage();
  macroStoreRef.RebuildDocument();
  if (mainWindow) mainWindow->PostMessage(WM_MacroBindingsChanged, 1, 0);
  RenewStampsAndWriteAll();
  // The current DPI level's option again, without a notification.
  if (paintManager) {
    if (COptionUI* option = OptionInGroup(*paintManager, kDpiOptionGroup,
                                          config.record.dpiProfiles[RecordProfile()].cruseldpi)) {
      option->SetSelectedTextColor(option->GetSelectedTextColor());
      option->Selected(true, false);
    }
  }
  if (!restored)
    boxes_.ShowMessageBoxModeless(mainWindow, ledModeView.errorText, texts.resetError, 0, texts.ok);
}

bool MousePage::ClaimDeviceForConfigChange() {
  bool idle = false;
  if (deviceBusy.compare_exchange_strong(idle, true)) return true;
  boxes_.ShowMessageBoxModeless(mainWindow, ledModeView.errorText, texts.deviceBusy, 0, texts.ok);
  return false;
}

// The factory copy replaces MouseConfig.json only when it reads whole as a configuration; false,
// with MouseConfig.json as it was, otherwise.
bool MousePage::RestoreFactoryConfig() {
  const fs::path factory = DeviceConfigFile(config.deviceFolder, kResetMouseConfigFileName);
  const fs::path target = DeviceConfigFile(config.deviceFolder, kMouseConfigFileName);
  const std::optional<std::string> text = ReadWholeFile(factory);
  std::optional<Json> document;
  if (text) document = ParseJsonText(*text, factory.string());
  MouseConfigRecord scratch;
  if (!document || !scratch.FromJson(*document)) {
    DebugOutput("no factory configuration to restore from " + factory.string());
    return false;
  }
  if (!writeConfigFile(target, *text)) {
    DebugOutput("cannot put the factory configuration over " + target.string());
    return false;
  }
  return true;
}

// The factory values of [Reset] go into the record and, but for the power-down time, into [Set]
// as they stand (a missing value as an empty one).
void MousePage::ResetPowerAndSensorOptions() {
  for (const std::string_view key : set_ini::kResetKeys) {
    const std::string value = IniReadString(setIniPath, set_ini::kReset, key).substr(0, kResetValueLength);
    if (int MouseConfigRecord::*field = set_ini::RecordFieldOf(key)) config.record.*field = ParseCInt(value);
    if (key != set_ini::kPDTime) IniWriteString(setIniPath, set_ini::kSet, key, value);
  }
}

// Every profile gets a new stamp, and the run started with the caller's hold on deviceBusy writes
// the whole current profile whatever the stamps say; the flag stays until a run has written it all.
void MousePage::RenewStampsAndWriteAll() {
  for (int n = 0; n < kStampCount; ++n) RenewProfileStamp(config.record, config.deviceFolder, n);
  stampsRenewed = true;
  StartApplyWorker(ApplyScope::kFullProfile, BusyHold::kHandedOver);
}

}  // namespace mousecfg
