#pragma once
// The lighting page's view of the lighting modes: its own copy of the device's lighting-mode
// table (taken at each lighting refresh) and the four texts of the configuration exchange's
// message boxes. A member of the mouse page; UI thread.
#include <string>

#include "config/description/device_features.h"

namespace mousecfg {

class LedModeView {
 public:
  LedModeEnableTable ledModeEnables;
  std::string errorText;        // "Error"
  std::string importErrorText;  // "ImportErr"
  std::string okText;           // "MessageOK"
  std::string cancelText;       // "MessageCancel"
};

}  // namespace mousecfg
