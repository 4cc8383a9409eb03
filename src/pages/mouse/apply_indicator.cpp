/*
 * Sets the indicator's controls for a progress state: the spinner for any shown state, the bar for
 * a shown state other than the ring, the ring and its text for the ring. With a following overlay,
 * the ring brings the overlay up first and the off state takes it down last.
 */
#include "pages/mouse/apply_indicator.h"

namespace mousecfg {
namespace {

constexpr const char* kSpinnerName = "gif_vertical";
constexpr const char* kRingName = "ring";
constexpr const char* kRingTextName = "text_apply";
constexpr const char* kOverlayName = "tranWnd";
constexpr const char* kSettingOverlayName = "tranWnd_setting";

}  // namespace

void ShowApplyIndicator(ApplyPage& page, ApplyProgress progress, ApplyOverlay overlay) {
  const bool shown = progress != ApplyProgress::kOff;
  const bool ring = progress == ApplyProgress::kRing;
  const bool overlaysFollow = overlay == ApplyOverlay::kFollows;
  if (overlaysFollow && ring) {
    if (page.ControlVisible(kSettingOverlayName).value_or(false))
      page.SetControlVisible(kSettingOverlayName, false);
    page.SetControlVisible(kOverlayName, true);
  }
  page.SetControlVisible(kSpinnerName, shown);
  page.SetControlVisible(kApplyBarName, shown && !ring);
  page.SetControlVisible(kRingName, ring);
  page.SetControlVisible(kRingTextName, ring);
  if (overlaysFollow && !shown) page.SetControlVisible(kOverlayName, false);
}

}  // namespace mousecfg
