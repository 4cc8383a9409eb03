#pragma once
// File dialogs until the program has its own: the user always cancels. UI thread.
#include "platform/dialogs/dialogs.h"

namespace mousecfg {

class CancelledFileDialogs final : public FileDialogs {
 public:
  std::optional<FileDialogResult> Show(const FileDialogRequest&) override { return std::nullopt; }
};

}  // namespace mousecfg
