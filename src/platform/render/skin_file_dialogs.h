#pragma once
// FileDialogs shown as the program's own skinned dialog (CFileDialogWnd), the same on every
// desktop and without one. Each dialog opens in the folder the last one ended in, else in $HOME.
// Without its skin file the dialog is cancelled and the reason logged. UI thread.
#include <filesystem>

#include "platform/dialogs/dialogs.h"

namespace mousecfg {

class SkinFileDialogs final : public FileDialogs {
 public:
  explicit SkinFileDialogs(MessageBoxes& boxes) : boxes_(boxes) {}
  std::optional<FileDialogResult> Show(const FileDialogRequest& request) override;
  const std::filesystem::path& LastFolder() const { return lastFolder_; }

 private:
  MessageBoxes& boxes_;
  std::filesystem::path lastFolder_;
};

}  // namespace mousecfg
