#pragma once
// The main window's home page layout: reads "<resource root>/Home/Home.json", applies it to the
// main window's controls and keeps the names of every control it described, over every load (the
// skin toggle loads again with the other root). A member of the main window; UI thread.
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/dui/paint_manager.h"
#include "platform/fs/fs.h"

namespace mousecfg {

// What the box says when the layout file cannot be read, until a language says it.
inline constexpr const char* kHomeLayoutOpenError = "无法打开json文件";

class HomeLayout {
 public:
  // boxes tells the user when the layout file cannot be read; it must outlive this object.
  HomeLayout(ProgramFolder folder, MessageBoxes& boxes) : folder_(std::move(folder)), boxes_(boxes) {}

  // The skin folder the next load reads from ("./res/res_black" until the main window assigns one).
  void SetResourceRoot(std::string root) { resourceRoot_ = std::move(root); }
  const std::string& GetResourceRoot() const { return resourceRoot_; }
  // The text of the box below in the language shown.
  void SetOpenErrorText(std::string text) { openErrorText_ = std::move(text); }

  // Reads and applies the home layout. A file that cannot be read or is no JSON shows the system
  // message box with the open error text and applies nothing. Returns the names of every load so far,
  // oldest first.
  std::vector<std::string> LoadAndApply(CPaintManagerUI& manager);

 private:
  ProgramFolder folder_;
  MessageBoxes& boxes_;
  std::string resourceRoot_ = "./res/res_black";
  std::vector<std::string> names_;
  std::string openErrorText_ = kHomeLayoutOpenError;
};

}  // namespace mousecfg
