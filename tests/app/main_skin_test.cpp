// The two shipped skins of the main window: the same control tree, holding every control the
// main window and the mouse page act on.
#include <gtest/gtest.h>

#include <functional>

#include "mouse_page/page_controls.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"
#include "platform/fs/fs.h"

namespace mousecfg {
namespace {

// The main window's skin built from its folder, as the program builds it: the folder is the
// resource path, under which the skin's includes are found.
CControlUI* BuildMainWindow(const fs::path& folder, CPaintManagerUI& manager, CDialogBuilder& builder) {
  // The resource path is set through a static call, so each build sets it first; without this, the
  // second skin's includes would be looked up under the previous folder.
  CPaintManagerUI::SetResourcePath(folder);
  return builder.Create("MainWnd.xml", nullptr, &manager);
}

// Renders the built tree as one line per control, class then name, indented two spaces per depth,
// so that the two skins compare as plain strings. A failed build returns the builder's error
// instead, which then shows in the mismatch.
std::string TreeOf(const fs::path& folder) {
  CPaintManagerUI manager;
  CDialogBuilder builder;
  CControlUI* root = BuildMainWindow(folder, manager, builder);
  if (!root) return "not built: " + builder.GetLastError();
  manager.AttachDialog(root);
  std::string tree;
  // Held in a std::function so the lambda can call itself by name for each child.
  std::function<void(const CControlUI*, int)> walk = [&](const CControlUI* c, int depth) {
    tree += std::string(2 * depth, ' ') + std::string(c->GetClass()) + " " + std::string(c->GetName()) + "\n";
    for (int i = 0; i < c->ChildCount(); ++i) walk(c->ChildAt(i), depth + 1);
  };
  walk(root, 0);
  return tree;
}

TEST(MainSkinTest, BothSkinsHoldTheSameTreeWithTheMainWindowsControls) {
  const fs::path res(MOUSECFG_SOURCE_RES);
  const std::string black = TreeOf(res / "res_black");
  EXPECT_EQ(TreeOf(res / "res_white"), black);
  // Each name is searched as " name\n", the end of a line, so a name that is the start of another,
  // such as battery_progress inside battery_progress2, does not match by accident.
  for (const char* name : {"tab_main",
                           "btn_Null",
                           "btn_Mac",
                           "ChangeSkin",
                           "mainwnd_red_point",
                           "TmpFocusButton",
                           "tranWnd",
                           "tranWnd_setting",
                           "gif_vertical",
                           "apply_progress",
                           "ring",
                           "text_apply",
                           "btn_close",
                           "btn_min",
                           "btn_set",
                           "connect_state",
                           "page_container",
                           "btn_display",
                           "modal_popwnd_btn",
                           "battery_progress",
                           "battery_progress2",
                           "battery_Text",
                           "in_charge",
                           "MouseAdv_UsbRate"})
    EXPECT_NE(black.find(" " + std::string(name) + "\n"), std::string::npos) << name;
}

TEST(MainSkinTest, BothSkinsHoldEveryControlAndOptionGroupOfTheMousePage) {
  // Guards against an empty name list, with which the missing-controls check below would pass
  // without checking anything.
  ASSERT_FALSE(PageControlNames().empty());
  for (const char* skin : {"res_black", "res_white"}) {
    SCOPED_TRACE(skin);
    CPaintManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = BuildMainWindow(fs::path(MOUSECFG_SOURCE_RES) / skin, manager, builder);
    ASSERT_NE(root, nullptr) << builder.GetLastError();
    manager.AttachDialog(root);
    // Compared with an empty vector so that a failure prints the missing names.
    EXPECT_EQ(MissingPageControls(manager), std::vector<std::string>());
  }
}

}  // namespace
}  // namespace mousecfg
