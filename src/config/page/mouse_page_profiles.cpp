// The mouse page's key binding texts and profiles: loading the device page, drawing the views of
// the current profile, switching profiles by program and by the profile combo box.
#include <algorithm>
#include <array>

#include "config/description/device_features.h"
#include "config/page/binding_texts.h"
#include "config/page/mouse_page.h"
#include "config/page/mouse_page_messages.h"
#include "device/dispatch/request_reads.h"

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

}  // namespace mousecfg
