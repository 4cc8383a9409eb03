#pragma once
// The program's own open and save dialog, from the skin file "filedialog.xml": the current
// folder's sub-folders, then its files that match the chosen filter (no dot-files), as rows in the
// skin's look of list rows, Up, Home, the filter list, a name edit, OK and Cancel. Save appends the chosen
// filter's extension to a name the filter does not match (the default extension to a name without one when
// the filter names none) and asks through MessageBoxes before replacing a file; Open takes existing
// files only. The process's current directory is never changed. Shown modally by SkinFileDialogs; UI thread.
#include <filesystem>
#include <optional>

#include "platform/dialogs/dialogs.h"
#include "platform/dui/window_impl_base.h"

namespace mousecfg {

class CListUI;
class CListLabelElementUI;
class CComboUI;
class CEditUI;

class CFileDialogWnd : public WindowImplBase {
 public:
  CFileDialogWnd(const FileDialogRequest& request, MessageBoxes& boxes, std::filesystem::path folder);

  std::string GetWindowClassName() const override { return "FileDialogWnd"; }
  // What the user chose; nullopt after Cancel (or before a choice).
  const std::optional<FileDialogResult>& Result() const { return result_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // Shows another folder (an unreadable one lists nothing).
  void ShowFolder(const std::filesystem::path& folder);

  void Notify(TNotifyUI& msg) override;

 protected:
  std::string GetSkinFile() const override { return "filedialog.xml"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  CListLabelElementUI* NewRow();
  void ListFolder();
  void Confirm();
  int FilterIndex() const;

  FileDialogRequest request_;
  MessageBoxes& boxes_;
  std::filesystem::path folder_;
  std::optional<FileDialogResult> result_;
  CListUI* list_ = nullptr;
  CComboUI* filters_ = nullptr;
  CEditUI* name_ = nullptr;
};

// The extension a filter gives a saved name: what follows the "*" of its first pattern
// ("*.Mouse.Config" -> ".Mouse.Config"); empty for "*" or a pattern with more wildcards.
std::string FilterExtension(std::string_view pattern);

// Whether a file name matches a filter pattern ("*.Macro.Config", "*.dat", "*"; ASCII case is
// ignored, as the desktop dialogs do).
bool MatchesFilterPattern(std::string_view name, std::string_view pattern);

}  // namespace mousecfg
