// The mouse page's key binding texts and profiles: loading the device page, drawing the views of
// the current profile, switching profiles by program and by the profile combo box.
#include <algorithm>
#include <array>

#include "config/description/device_features.h"
#include "device/dispatch/request_reads.h"
#include "pages/mouse/binding_texts.h"
#include "pages/mouse/dpi_rate_view.h"
#include "pages/mouse/mouse_page.h"
#include "pages/mouse/mouse_page_messages.h"
#include "platform/hid/hid_backend.h"

namespace mousecfg {
namespace {

constexpr const char* kProfileComboName = "btn_Mouse_SelProfile";
// The chooser's tabs a profile switch enables again.
constexpr std::array<const char*, 2> kChooserTabsEnabledOnSwitch = {"opt_KBSet_Macro",
                                                                    "opt_MouseKey_ShortCut"};

}  // namespace

std::string MousePage::GetMacroBindingText(const std::string& grpGuid, const std::string& macGuid) const {
  return MacroBindingText(macroStoreRef, grpGuid, macGuid);
}

void MousePage::RefreshMacroBoundKeys() { mousecfg::RefreshMacroBoundKeys(config.record, macroStoreRef); }

void MousePage::RefreshRecordedKeyTexts() { mousecfg::RefreshRecordedKeyTexts(config.record); }

void MousePage::UpdateMacroUsage() { mousecfg::UpdateMacroUsage(config.record, macroStoreRef, deviceName); }

void MousePage::LoadProfile(BusyHold hold) {
  PageUpdate update(*this);
  bool claimed = false;
  if (hold == BusyHold::kClaim) {
    bool idle = false;
    claimed = deviceBusy.compare_exchange_strong(idle, true);
  }
  // The status read uses the request block: only while no other device operation runs.
  const bool mayRead = claimed || hold == BusyHold::kHandedOver;
  if (!deviceLink.OnBluetooth()) {
    if (mayRead) {
      // Without a device the read could only fail, after its retries' waits.
      const LinkStatusRead status =
          IsOpenHidHandle(deviceLink.HidWriteHandle) ? ReadLinkStatus(deviceLink) : LinkStatusRead{};
      // A read without an answer says nothing of the link; it keeps the state it had.
      if (status.result != 0 && wirelessLinkUpRef) *wirelessLinkUpRef = status.fields.linkState;
      config.TakeChipIndex(status.result != 0 ? status.fields.sensorChip : 0);
    } else {
      config.LoadDeviceFeatures();  // for the chip known so far
    }
  } else if (skipBleStatusRead) {
    skipBleStatusRead = false;
  } else if (mayRead) {
    ReadLinkStatus(deviceLink);  // only the request goes out; the answer comes as a status report
    skipBleStatusRead = false;
  }
  if (claimed) deviceBusy = false;

  writeRepeatCount = config.record.WriteTimes;  // each run copies it into the image
  config.record.Load(config.deviceFolder);
  DrawProfileViews(ModeTable::kReread);
  const auto& stamps = config.record.profileStamps;
  if (!config.deviceFolder.empty() &&
      std::all_of(stamps.begin(), stamps.end(), [](auto s) { return s == 0; })) {
    for (int n = 0; n < kStampCount; ++n) RenewProfileStamp(config.record, config.deviceFolder, n);
  }
  RefreshPowerOptionsView();
}

void MousePage::RefreshProfileView() {
  DrawProfileViews(ModeTable::kKept);
  RefreshPowerOptionsView();
}

// Shows profile p without writing to the device. The combo box's "itemselect" finds the page
// busy and only puts the same item back.
void MousePage::SelectProfile(int profile) {
  if (profile < 0 || profile >= kProfileCount) return;
  PageUpdate update(*this);
  currentProfile = profile;
  config.record.curporfile = profile;
  if (auto* combo = dynamic_cast<CComboUI*>(Find(kProfileComboName))) combo->SelectItem(profile, false, true);
  ShowKeyButtonTexts();
  RefreshDpiAndLightViews(ModeTable::kKept);
}

// The texts of every key, the profile combo box, then the views. Inside a load the combo box's
// "itemselect" only puts the same item back; inside a view refresh it is taken as the user's pick.
void MousePage::DrawProfileViews(ModeTable modeTable) {
  config.record.RefreshKeyEntryTexts();
  RefreshMacroBoundKeys();
  RefreshRecordedKeyTexts();
  currentProfile = RecordProfile();
  if (auto* combo = dynamic_cast<CComboUI*>(Find(kProfileComboName)))
    combo->SelectItem(currentProfile, false, true);
  DisableLevelsFromGearCount();
  ShowKeyButtonTexts();
  RefreshDpiAndLightViews(modeTable);
}

// The levels of the current profile from the device's level count on ("UI_DPI_GEAR_NUM"; 0 or
// less: all eight) are switched off before the DPI view is drawn, and a current level among them
// moves to the first enabled level upward, wrapping from the last to the first; with none enabled
// it stays.
void MousePage::DisableLevelsFromGearCount() {
  DpiProfile& profile = config.record.dpiProfiles[RecordProfile()];
  const int levelCount = static_cast<int>(profile.levels.size());
  for (int k = std::max(config.record.UI_DPI_GEAR_NUM, 0); k < levelCount; ++k) profile.levels[k].enabled = 0;
  if (profile.cruseldpi < 0 || profile.cruseldpi >= levelCount) return;
  const int level = NextEnabledDpiLevel(profile, profile.cruseldpi);
  if (level >= 0) profile.cruseldpi = level;
}

// The lighting-mode enables, the DPI view (its first step takes the DPI lists a load, a chip change
// or a reset made due) and the lighting view. Only a profile load reads the lighting-mode table
// again: a redraw or a switch of profile reads nothing from the device description.
void MousePage::RefreshDpiAndLightViews(ModeTable modeTable) {
  if (modeTable == ModeTable::kReread) config.LoadLedModeEnables();
  ShowLedModeItems();
  RefreshAdvancedPage();
  RefreshLightPage();
}

// The power and sensor options from res/Set.ini.
void MousePage::RefreshPowerOptionsView() { LoadPowerAndSensorOptions(); }

// "itemselect" of the profile combo box: the user picked a profile. Refused, the combo box put
// back, while a device operation or a page update runs, and for an item that is no profile.
void MousePage::OnProfileSelected(CControlUI& sender) {
  auto* combo = dynamic_cast<CComboUI*>(&sender);
  if (!combo) return;
  const int profile = combo->GetCurSel();
  if (Busy() || profile < 0 || profile >= kProfileCount) {
    PutBackProfileCombo(*combo);
    return;
  }
  config.record.curporfile = profile;
  currentProfile = profile;
  profileSwitchPending = true;
  ShowKeyButtonTexts();
  OpenKeyChooser();
  RefreshDpiAndLightViews(ModeTable::kKept);
  for (const char* tab : kChooserTabsEnabledOnSwitch) {
    if (CControlUI* control = Find(tab)) control->SetEnabled(true);
  }
  PostDeviceWrite(static_cast<int>(kFullWriteBit) | ReqDeviceParam);
}

void MousePage::PutBackProfileCombo(CComboUI& combo) {
  profileComboReverting = true;
  combo.SelectItem(currentProfile, false, true);
  profileComboReverting = false;
}

}  // namespace mousecfg
