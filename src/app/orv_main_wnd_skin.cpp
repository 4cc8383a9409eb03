// The skin toggle: the main window switches between its two skin folders, re-applies the skin
// files to the existing controls and draws the device page again without writing to the mouse.
#include <array>

#include "app/orv_main_wnd.h"
#include "app/startup_description.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/option.h"
#include "platform/ini/ini.h"

namespace mousecfg {
namespace {

// Re-applied in this order; the key page's file twice, as its second pass sees the first's
// changes. A skin folder need not hold them all.
constexpr std::array<const char*, 9> kSkinFiles = {
    "MainWnd.xml", "mousekey.xml",     "mousekey.xml",  "PopMouseKeySel.xml", "popApplyProgress.xml",
    "tab_mac.xml", "listBindkeys.xml", "mouse_adv.xml", "mouse_light.xml",
};

}  // namespace

// Why a skin folder cannot be switched to; empty when it can.
std::string COrvMainWnd::SkinFolderRefusal(const std::string& folder) const {
  if (folder.empty()) return "no skin folder is named";
  if (LeavesProgramFolder(folder)) return "it leaves the program folder";
  const fs::path path = folder_.Resolve(folder);
  if (!fs::is_directory(path)) return "the folder is missing";
  if (!fs::is_regular_file(path / GetSkinFile())) return "the folder holds no " + GetSkinFile();
  return {};
}

void COrvMainWnd::ToggleSkin(CControlUI& sender) {
  mousecfg::MousePage& page = *mousePage_;
  page.skinChanging = true;
  const std::string target = resourceRoot_.SkinFolder() != PreResPath1 ? PreResPath1 : PreResPath2;
  if (const std::string why = SkinFolderRefusal(target); !why.empty()) {
    DebugOutput("skin not changed to \"" + target + "\": " + why);
    // The option toggles once this click has been handled; turned over now, it stays as it was.
    if (auto* option = dynamic_cast<COptionUI*>(&sender)) option->Selected(!option->IsSelected(), false);
    page.skinChanging = false;
    return;
  }
  resourceRoot_.SetSkinFolder(target);
  CPaintManagerUI::SetResourcePath(folder_.Resolve(target));
  if (!IniWriteString(startupDescriptionPath, kConfigSection, kResPathKey, target))
    DebugOutput("skin folder not kept for the next start: " + startupDescriptionPath.string());
  SetConnectionIcon();
  // The battery and charge mark are the link's, not the skin's: kept over the skin files.
  const CControlUI* chargeMark = FindControl("in_charge");
  const bool charging = chargeMark && chargeMark->IsVisible();
  for (const char* file : kSkinFiles) {
    CDialogBuilder builder;
    if (!builder.ReParse(file, &m_PaintManager, this))
      DebugOutput("skin file " + std::string(file) + " not applied: " + builder.GetLastError());
  }
  if (shownBattery_) ShowBattery(*shownBattery_, charging);
  m_PaintManager.ReloadSkin();
  OpenDpiToast();
  homeLayout.SetResourceRoot(resourceRoot_.Text());
  homeLayout.LoadAndApply(m_PaintManager);
  page.skinRoot = resourceRoot_.Text();
  macroPage_.skinFolder = resourceRoot_.Text();
  macroPage_.ApplyLayout();
  macroPage_.FillGroupTree();
  macroPage_.SelectFirstRow();
  pageReloadPending = true;
  SelectDevice(kCableSlot, kClickDevice);
  ApplyLanguageFont();
  page.skinChanging = false;
}

}  // namespace mousecfg
