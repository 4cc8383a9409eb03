// The main window's DPI toast.
#include <array>

#include "app/orv_main_wnd.h"
#include "config/settings/set_ini.h"
#include "platform/ini/ini.h"
#include "ui/language_codes.h"

namespace mousecfg {
namespace {

constexpr std::string_view kDpiCaptionId = "Current DPI Position";
constexpr std::array<std::string_view, 4> kProfileCaptionIds = {"Profile1", "Profile2", "Profile3",
                                                                "Profile4"};

}  // namespace

void COrvMainWnd::OpenDpiToast() {
  // The old toast is closed first so that only one is held. The new toast's maximum then follows
  // the current DPI gear count.
  CloseDpiToast();
  dpiToast = WindowRef<CPopPush>(CPopPush::Open());
  SyncDpiToastMax();
}

void COrvMainWnd::CloseDpiToast() {
  if (CPopPush* toast = dpiToast.get()) toast->DestroyWindow();
  dpiToast.reset();
}

void COrvMainWnd::SetDpiToastMax(int maximum) {
  if (CPopPush* toast = dpiToast.get()) toast->SetDpiMax(maximum);
}

void COrvMainWnd::SyncDpiToastMax() { SetDpiToastMax(mousePage_->config.record.DPI_GEAR_NUM); }

// Read each time: the settings window may have turned the toast off meanwhile.
void COrvMainWnd::ShowDpiToastIfEnabled(int level, int gear, LPARAM deviceIndex) {
  CPopPush* toast = dpiToast.get();
  const DeviceRecord* device = RecordOf(deviceIndex);
  // Returns without showing anything when there is no toast, no record for the device, or the
  // setting reads 0.
  if (!toast || !device || IniReadInt(setIniPath, set_ini::kSet, set_ini::kDpiPopEn) == 0) return;
  // The level is shown counting from one, so level 0 appears as 1.
  dpiToastInfo = {level + 1, mousePage_->GetDpiGearText(gear), device->UITextName, gear};
  const int profile = mousePage_->config.record.curporfile;
  const auto& texts = mousePage_->languageTexts;
  // A profile outside 0 to 3, such as 4, gets an empty profile caption.
  const bool knownProfile = profile >= 0 && profile < static_cast<int>(kProfileCaptionIds.size());
  toast->SetCaptions(LastLanguageTextOr(texts, kDpiCaptionId),
                     knownProfile ? LastLanguageTextOr(texts, kProfileCaptionIds[profile]) : std::string());
  toast->ShowDpi(dpiToastInfo);
}

}  // namespace mousecfg
