// skin-check [--resources DIR] FILE...
// Builds each skin file headless and prints its control tree (two blanks per level, then class
// and name), then "ok FILE" or "error FILE: reason". Includes are looked up under DIR, or beside
// the file when no DIR is given. Layout measures text with the drawn windows' fonts. Exit status 0
// only when every file built.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/dui/dialog_builder.h"
#include "platform/dui/menu.h"
#include "platform/dui/paint_manager.h"
#include "platform/render/drawn_ui.h"
#include "platform/render/text_engine.h"

namespace {

using mousecfg::CControlUI;

// Menu skins use the menu's own tags.
class MenuTags : public mousecfg::IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(std::string_view className) override {
    return mousecfg::CreateMenuControl(className);
  }
};

void PrintTree(const CControlUI* control, int depth) {
  std::cout << std::string(2 * depth, ' ') << control->GetClass();
  if (!control->GetName().empty()) std::cout << ' ' << control->GetName();
  std::cout << '\n';
  for (int i = 0; i < control->ChildCount(); ++i) PrintTree(control->ChildAt(i), depth + 1);
}

bool Check(const std::string& file, const std::string& resources) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path = fs::absolute(file, ec);
  if (ec || !fs::is_regular_file(path, ec)) {
    std::cout << "error " << file << ": cannot read the file\n";
    return false;
  }
  mousecfg::CPaintManagerUI::SetResourcePath(resources.empty() ? path.parent_path() : fs::path(resources));
  mousecfg::CPaintManagerUI manager;
  mousecfg::CDialogBuilder builder;
  MenuTags menuTags;
  CControlUI* root = builder.Create(path.string(), &menuTags, &manager);
  if (!builder.GetLastError().empty()) {
    delete root;
    std::cout << "error " << file << ": " << builder.GetLastError() << '\n';
    return false;
  }
  if (root) {
    manager.AttachDialog(root);
    manager.EnsureLayout();
    PrintTree(root, 0);
  }
  std::cout << "ok " << file << '\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string resources;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--resources" && i + 1 < argc)
      resources = argv[++i];
    else
      files.push_back(arg);
  }
  if (files.empty()) {
    std::cerr << "usage: skin-check [--resources DIR] FILE...\n";
    return 2;
  }
  std::string error;
  std::unique_ptr<mousecfg::TextEngine> text;
  if (mousecfg::StartOffscreenDrawing(&error)) {
    text = std::make_unique<mousecfg::TextEngine>();
    mousecfg::SetTextMeasurer(text.get());
  } else {
    std::cerr << "skin-check: measuring text headless (" << error << ")\n";
  }
  bool allBuilt = true;
  for (const std::string& file : files) allBuilt = Check(file, resources) && allBuilt;
  mousecfg::SetTextMeasurer(nullptr);
  return allBuilt ? 0 : 1;
}
