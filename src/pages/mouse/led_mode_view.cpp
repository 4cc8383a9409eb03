/*
 * Applies one lighting mode's row of the copied mode-enable table to the page. Each enable field
 * shows or hides its controls, then field 1 names the preview image that both preview controls
 * take from the preview folder. The owner copies the table into the view before calling, and the
 * view keeps no other state besides its message texts.
 */
#include "pages/mouse/led_mode_view.h"

#include <array>

#include "platform/debug/debug_output.h"
#include "platform/dui/paint_manager.h"
#include "platform/ini/ini.h"

namespace mousecfg {
namespace {

constexpr int kPreviewField = 1;
constexpr std::array<const char*, 2> kPreviewControls = {"gif_key", "gif_light"};

// A preview name from the device description stays inside the preview folder.
bool StaysInPreviewFolder(std::string_view image) {
  // Any ".." anywhere is refused, even inside a file name such as "a..b.gif", and so is a name
  // that starts with either slash.
  return image.find("..") == std::string_view::npos && !image.starts_with('/') && !image.starts_with('\\');
}

}  // namespace

void LedModeView::ShowModeControls(CPaintManagerUI& paintManager, int mode) const {
  const auto entry = ledModeEnables.find(mode);
  if (entry == ledModeEnables.end() || entry->second.size() < kLedEnableFieldCount) return;
  const std::vector<std::string>& fields = entry->second;
  for (int field = 0; field < kLedEnableFieldCount; ++field) {
    // A field counts as on when ParseCInt gives a non-zero value for it.
    const bool shown = ParseCInt(fields[field]) != 0;
    for (const std::string_view name : LedEnableFieldControls(field))
      if (CControlUI* control = paintManager.FindControl(name)) control->SetVisible(shown);
  }
  const std::string& image = fields[kPreviewField];
  // The image check comes after the visibility loop, so a refused name still changes which
  // controls show; only the preview keeps its old image.
  if (!StaysInPreviewFolder(image)) {
    DebugOutput("lighting mode " + std::to_string(mode) + ": preview \"" + image +
                "\" leaves the preview folder; the preview stays as it was");
    return;
  }
  for (const char* name : kPreviewControls)
    if (CControlUI* control = paintManager.FindControl(name)) control->SetBkImage(kLedPreviewFolder + image);
}

}  // namespace mousecfg
