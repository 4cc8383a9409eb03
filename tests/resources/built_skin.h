#pragma once
// A shipped skin file built headless from its skin folder, as the program builds it: the folder is
// the resource path, menus get the menu tags.
#include <memory>
#include <string>

#include "platform/dui/anim_layout.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/menu.h"
#include "platform/dui/paint_manager.h"
#include "platform/fs/fs.h"

namespace mousecfg::testing {

inline const char* const kSkinFolders[] = {"res_black", "res_white"};

class BuiltSkin : private IDialogBuilderCallback {
 public:
  BuiltSkin(const std::string& folder, const std::string& file) {
    CPaintManagerUI::SetResourcePath(fs::path(MOUSECFG_SOURCE_RES) / folder);
    CDialogBuilder builder;
    root_ = builder.Create(file, this, &manager_);
    error_ = builder.GetLastError();
    if (root_) manager_.AttachDialog(root_);
  }
  bool Built() const { return root_ && error_.empty(); }
  const std::string& Error() const { return error_; }
  CPaintManagerUI& Manager() { return manager_; }
  CControlUI* Root() const { return root_; }
  template <class T>
  T* Find(const std::string& name) {
    return dynamic_cast<T*>(manager_.FindControl(name));
  }

 private:
  CControlUI* CreateControl(std::string_view className) override {
    if (CControlUI* menu = CreateMenuControl(className)) return menu;
    return CreateAnimLayout(className);
  }

  CPaintManagerUI manager_;
  CControlUI* root_ = nullptr;
  std::string error_;
};

}  // namespace mousecfg::testing
