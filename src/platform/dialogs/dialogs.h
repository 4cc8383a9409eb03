#pragma once
// How the program asks the user: file dialogs and message boxes. The window layer supplies the
// real implementations; tests use the fakes in dialogs/fake_dialogs.h.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mousecfg {

class CWindowWnd;  // owner window (UI library)

struct FileFilter {
  std::string name;     // shown to the user, e.g. "Macro files"
  std::string pattern;  // e.g. "*.Macro.Config"
};

struct FileDialogRequest {
  enum class Mode { Open, Save };
  Mode mode = Mode::Open;
  CWindowWnd* owner = nullptr;
  std::string title;
  std::vector<FileFilter> filters;
  std::string initialName;
  std::string defaultExtension;  // without the dot
};

struct FileDialogResult {
  std::filesystem::path path;
  int filterIndex = 0;  // index into the request's filters of the filter the user chose
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // nullopt when the user cancelled.
  virtual std::optional<FileDialogResult> Show(const FileDialogRequest& request) = 0;
};

// Skins of the program's own message box.
enum class MessageBoxSkin { Msg2 = 0, Msg = 1, Msg3 = 2 };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Modal; 1 confirmed, 0 cancelled or closed. Empty texts keep the skin's own.
  virtual int ShowMessageBox(CWindowWnd* owner, const std::string& title, const std::string& text,
                             MessageBoxSkin skin, const std::string& confirmText,
                             const std::string& cancelText) = 0;
  // Returns at once; the button text goes on the cancel button.
  virtual void ShowMessageBoxModeless(CWindowWnd* owner, const std::string& title, const std::string& text,
                                      int ignored, const std::string& buttonText) = 0;
  // The system's plain message box with fixed texts; returns the button pressed (1 = OK).
  virtual int SystemMessageBox(CWindowWnd* owner, const std::string& text, const std::string& caption) = 0;
  // A box a window made and keeps itself (the device-state box, a box that ends the program) is
  // shown: told here so that the user hears of it as of every other box.
  virtual void KeptBoxShown(const std::string& title, const std::string& text) = 0;
};

}  // namespace mousecfg
