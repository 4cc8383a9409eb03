#pragma once
// The indicator on the main window while a run goes on: the spinner, the small bar of a one-part
// run, the ring with its text of a full run, and the layers the ring is shown over.
#include "device/apply/apply_page.h"

namespace mousecfg {

inline constexpr const char* kApplyBarName = "apply_progress";

// Whether the indicator brings up the "tranWnd" layer under the ring (hiding "tranWnd_setting")
// and takes it down again, or leaves both layers as they are.
enum class ApplyOverlay { kFollows, kLeftAsItIs };

// Through the page's control operations: a control the skin lacks is passed over.
void ShowApplyIndicator(ApplyPage& page, ApplyProgress progress, ApplyOverlay overlay);

}  // namespace mousecfg
