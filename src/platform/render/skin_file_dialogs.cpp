/*
 * Opens each dialog in the folder the previous one ended in when that is still a directory, else
 * in $HOME, else in "/". It runs the dialog modally over the request's owner and remembers the
 * folder it ended in, even after Cancel.
 */
#include "platform/render/skin_file_dialogs.h"

#include <iostream>

#include "platform/env/environment.h"
#include "platform/render/file_dialog_wnd.h"

namespace mousecfg {

std::optional<FileDialogResult> SkinFileDialogs::Show(const FileDialogRequest& request) {
  std::error_code ec;
  std::filesystem::path folder = lastFolder_;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec))
    folder = EnvironmentValue("HOME").value_or("/");
  CFileDialogWnd dialog(request, boxes_, folder);
  const WindowHandle owner = request.owner ? request.owner->GetHWND() : kNoWindow;
  if (dialog.Create(owner, request.title, WS_POPUP, WS_EX_TOOLWINDOW) == kNoWindow) {
    std::clog << "file dialog not shown: its skin filedialog.xml could not be built\n";
    return std::nullopt;
  }
  dialog.CenterWindow();
  dialog.ShowModal();
  lastFolder_ = dialog.Folder();
  return dialog.Result();
}

}  // namespace mousecfg
