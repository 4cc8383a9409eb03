#pragma once
// The lighting page's view of the lighting modes: its own copy of the device's lighting-mode
// table (taken at each lighting refresh), which it applies to the page's controls, and the four
// texts of the configuration exchange's message boxes. A member of the mouse page; UI thread.
#include <string>

#include "config/description/device_features.h"

namespace mousecfg {

class CPaintManagerUI;

class LedModeView {
 public:
  // With a list of at least kLedEnableFieldCount fields for the mode: the controls of fields
  // 3..30 are shown where the field is non-zero and hidden elsewhere, then "gif_key" and
  // "gif_light" show the preview image of field 1 from kLedPreviewFolder. A shorter list, or
  // missing controls, change nothing; a field 1 that would leave the preview folder ("..", or a
  // leading '/' or '\') leaves the preview as it was and is logged.
  void ShowModeControls(CPaintManagerUI& paintManager, int mode) const;

  LedModeEnableTable ledModeEnables;
  // English until the language file's texts are taken, so that no box is shown without them.
  std::string errorText = "Error";                               // "Error"
  std::string importErrorText = "The file cannot be imported.";  // "ImportErr"
  std::string okText = "OK";                                     // "MessageOK"
  std::string cancelText = "Cancel";                             // "MessageCancel"
};

}  // namespace mousecfg
