#pragma once
// What a released device key means on the mouse page's current profile. Called on the UI thread
// only (the input threads reach it through MainWindowChannel::Invoke); it never changes the
// page's key maps.
#include "config/record/mouse_config_record.h"

namespace mousecfg {

class KeyFunctionSource {
 public:
  virtual ~KeyFunctionSource() = default;
  // The function code bound to the page key in the current profile; 0 when it has no entry.
  virtual KeyFunctionCode KeyFunctionOf(int pageKeyIndex) const = 0;
  // True when the current profile has the DPI level (1-based) and it is enabled.
  virtual bool IsDpiLevelEnabled(int level) const = 0;
};

// The answers read from a configuration record (its current profile, curporfile).
class RecordKeyFunctions final : public KeyFunctionSource {
 public:
  explicit RecordKeyFunctions(const MouseConfigRecord& record) : record_(record) {}
  KeyFunctionCode KeyFunctionOf(int pageKeyIndex) const override;
  bool IsDpiLevelEnabled(int level) const override;

 private:
  const MouseConfigRecord& record_;
};

}  // namespace mousecfg
