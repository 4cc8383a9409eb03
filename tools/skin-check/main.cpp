// skin-check [--resources DIR] [--require LIST] [--text-fit [--runtime-texts LIST]] [--language FILE] FILE...
// Builds each skin file headless and prints its control tree (two blanks per level, then class
// and name), then "ok FILE" or "error FILE: reason". Includes are looked up under DIR, or beside
// the file when no DIR is given. Layout measures text with the drawn windows' fonts. With
// --require, each name LIST requires of a file (by its file name) that the built tree lacks is
// printed as "missing SKIN NAME", and so is every name of a skin LIST names that no FILE is. Exit
// status 0 only when every file built with every required name. With --text-fit, every text that
// does not fit its control or is too faint against its background is printed (text_fit.h); LIST
// gives the longest texts the program sets, as "NAME TEXT" lines, and those faults fail too. With
// --language, each skin is laid out with the resource texts, the face and (for the main window)
// the widths of that language file, as the program shows it.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dui/dialog_builder.h"
#include "platform/dui/menu.h"
#include "platform/dui/paint_manager.h"
#include "platform/render/drawn_ui.h"
#include "platform/render/text_engine.h"
#include "required_names.h"
#include "text_fit.h"
#include "ui/language_text_query.h"
#include "ui/program_controls.h"

namespace {

using mousecfg::CControlUI;

// Menu skins use the menu's own tags, the other windows the program's.
class MenuTags : public mousecfg::IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(std::string_view className) override {
    if (CControlUI* menu = mousecfg::CreateMenuControl(className)) return menu;
    return mousecfg::CreateProgramControl(className);
  }
};

void PrintTree(const CControlUI* control, int depth) {
  std::cout << std::string(2 * depth, ' ') << control->GetClass();
  if (!control->GetName().empty()) std::cout << ' ' << control->GetName();
  std::cout << '\n';
  for (int i = 0; i < control->ChildCount(); ++i) PrintTree(control->ChildAt(i), depth + 1);
}

struct Options {
  std::string resources;
  skin_check::RequiredNames required;
  bool textFit = false;
  skin_check::RuntimeTexts runtimeTexts;
  std::string language;  // a language file, or empty for the skins' own texts
};

bool HasRequiredNames(const std::string& skin, const Options& options,
                      const mousecfg::CPaintManagerUI& manager) {
  const auto found = options.required.find(skin);
  if (found == options.required.end()) return true;
  const std::vector<std::string> missing = skin_check::MissingNames(found->second, manager);
  for (const std::string& name : missing) std::cout << "missing " << skin << ' ' << name << '\n';
  return missing.empty();
}

bool Check(const std::string& file, const Options& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path = fs::absolute(file, ec);
  if (ec || !fs::is_regular_file(path, ec)) {
    std::cout << "error " << file << ": cannot read the file\n";
    return false;
  }
  mousecfg::CPaintManagerUI::SetResourcePath(options.resources.empty() ? path.parent_path()
                                                                       : fs::path(options.resources));
  mousecfg::CPaintManagerUI manager;
  mousecfg::CDialogBuilder builder;
  MenuTags menuTags;
  CControlUI* root = builder.Create(path.string(), &menuTags, &manager);
  if (!builder.GetLastError().empty()) {
    delete root;
    std::cout << "error " << file << ": " << builder.GetLastError() << '\n';
    return false;
  }
  std::unique_ptr<mousecfg::SkinInLanguage> inLanguage;
  if (root) {
    manager.AttachDialog(root);
    if (!options.language.empty())
      inLanguage =
          std::make_unique<mousecfg::SkinInLanguage>(options.language, path.filename().string(), manager);
    manager.EnsureLayout();
    PrintTree(root, 0);
  }
  std::cout << "ok " << file << '\n';
  bool fits = true;
  if (options.textFit && root) {
    const std::vector<std::string> faults =
        skin_check::TextFitFaults(path.filename().string(), manager, options.runtimeTexts);
    for (const std::string& fault : faults) std::cout << fault << '\n';
    fits = faults.empty();
  }
  return HasRequiredNames(path.filename().string(), options, manager) && fits;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> files;
  // Reads the list named by the next word into target; false (said) when it cannot be read.
  const auto readList = [&](int& i, auto reader, auto& target) {
    std::string error;
    auto list = reader(argv[++i], &error);
    if (!list)
      std::cerr << "skin-check: " << error << '\n';
    else
      target = std::move(*list);
    return list.has_value();
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--resources" && i + 1 < argc) {
      options.resources = argv[++i];
    } else if (arg == "--require" && i + 1 < argc) {
      if (!readList(i, skin_check::ReadRequiredNames, options.required)) return 2;
    } else if (arg == "--text-fit") {
      options.textFit = true;
    } else if (arg == "--language" && i + 1 < argc) {
      options.language = argv[++i];
      if (!std::filesystem::is_regular_file(options.language)) {
        std::cerr << "skin-check: cannot read the language file " << options.language << '\n';
        return 2;
      }
    } else if (arg == "--runtime-texts" && i + 1 < argc) {
      if (!readList(i, skin_check::ReadRuntimeTexts, options.runtimeTexts)) return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::cerr << "usage: skin-check [--resources DIR] [--require LIST] [--text-fit [--runtime-texts LIST]] "
                 "[--language FILE] FILE...\n";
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
  for (const std::string& file : files) allBuilt = Check(file, options) && allBuilt;
  for (const auto& [skin, names] : options.required) {
    const bool checked = std::any_of(files.begin(), files.end(), [&skin](const std::string& file) {
      return std::filesystem::path(file).filename() == skin;
    });
    if (checked) continue;
    for (const std::string& name : names) std::cout << "missing " << skin << ' ' << name << '\n';
    allBuilt = false;
  }
  mousecfg::SetTextMeasurer(nullptr);
  return allBuilt ? 0 : 1;
}
