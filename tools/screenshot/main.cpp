// screenshot --resources DIR SKIN.xml OUT.png [--outline] [--language FILE]
// Lays a skin file out at its <Window size> (800x600 without one) and draws it with the software
// renderer into a PNG, without a display: no caret, no hover, no animation, so the same input
// gives the same bytes. Tags the library does not know stand as plain containers. Includes and
// images are looked up under DIR (beside the file without --resources); "./" images under the
// folder above this tool's. --outline frames every visible control and crosses each image that
// could not be drawn. --language draws the skin with the resource texts, the face and (for the main
// window) the widths of that language file, as the program shows it. A file without controls gives a bare
// background. Exit 1 with the reason only when the file cannot be read or parsed or the PNG cannot be
// written.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/dui/dialog_builder.h"
#include "platform/dui/menu.h"
#include "platform/dui/paint_manager.h"
#include "platform/fs/fs.h"
#include "platform/render/canvas.h"
#include "platform/render/drawn_ui.h"
#include "platform/render/text_engine.h"
#include "ui/language_text_query.h"
#include "ui/program_controls.h"

namespace {

using namespace mousecfg;

constexpr SIZE kDefaultSize{800, 600};
constexpr DWORD kOutlineColor = 0xFFFF00FF;
constexpr DWORD kMissingColor = 0xFFFF0000;

// Every tag builds: the menu's own tags, anything else as a plain container.
class AnyTag : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(std::string_view className) override {
    if (CControlUI* menu = CreateMenuControl(className)) return menu;
    if (CControlUI* own = CreateProgramControl(className)) return own;
    return new CContainerUI;
  }
};

// Passes drawing on and keeps where images could not be drawn.
class MissingImages : public IRenderer {
 public:
  explicit MissingImages(IRenderer& to) : to_(to) {}
  void FillRect(const RECT& rc, DWORD color) override { to_.FillRect(rc, color); }
  bool DrawImage(const RECT& rc, const ImageSpec& image, int frame) override {
    if (to_.DrawImage(rc, image, frame)) return true;
    RECT where = rc;
    if (!image.dest.IsEmpty())
      where = Intersect(rc, {rc.left + image.dest.left, rc.top + image.dest.top, rc.left + image.dest.right,
                             rc.top + image.dest.bottom});
    if (!where.IsEmpty()) places.push_back(where);
    return false;
  }
  void DrawText(const RECT& rc, std::string_view utf8, const TFontInfo& font, DWORD color,
                UINT format) override {
    to_.DrawText(rc, utf8, font, color, format);
  }
  void DrawPixels(const RECT& rc, std::span<const DWORD> pixels, SIZE size) override {
    to_.DrawPixels(rc, pixels, size);
  }
  void DrawBorder(const RECT& rc, int size, DWORD color) override { to_.DrawBorder(rc, size, color); }
  void PushClip(const RECT& rc) override { to_.PushClip(rc); }
  void PopClip() override { to_.PopClip(); }

  std::vector<RECT> places;

 private:
  IRenderer& to_;
};

void FrameVisible(Canvas& canvas, const CControlUI* control) {
  if (!control->IsVisible()) return;
  canvas.DrawFrame(control->GetPos(), kOutlineColor);
  for (int i = 0; i < control->ChildCount(); ++i) FrameVisible(canvas, control->ChildAt(i));
}

int Fail(const std::string& reason) {
  std::cerr << "screenshot: " << reason << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string resources;
  bool outline = false;
  std::string language;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--resources" && i + 1 < argc)
      resources = argv[++i];
    else if (arg == "--outline")
      outline = true;
    else if (arg == "--language" && i + 1 < argc)
      language = argv[++i];
    else
      files.push_back(arg);
  }
  if (files.size() != 2) {
    std::cerr << "usage: screenshot --resources DIR SKIN.xml OUT.png [--outline] [--language FILE]\n";
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path skin = fs::absolute(files[0], ec);
  if (ec || !fs::is_regular_file(skin, ec)) return Fail("cannot read " + files[0]);
  if (!language.empty() && !fs::is_regular_file(language, ec)) return Fail("cannot read " + language);
  CPaintManagerUI::SetResourcePath(resources.empty() ? skin.parent_path() : fs::path(resources));
  CPaintManagerUI::SetInstancePath(ProgramFolder::OfExecutable().Root().parent_path());

  std::string error;
  if (!StartOffscreenDrawing(&error)) return Fail("no drawing: " + error);
  TextEngine text;
  SetTextMeasurer(&text);
  int status = 0;
  {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    AnyTag anyTag;
    CControlUI* root = builder.Create(skin.string(), &anyTag, &manager);
    if (!builder.GetLastError().empty()) {
      delete root;
      SetTextMeasurer(nullptr);
      return Fail(files[0] + ": " + builder.GetLastError());
    }
    SIZE size = manager.GetInitSize();
    if (size.cx <= 0 || size.cy <= 0) size = kDefaultSize;
    manager.SetInitSize(size);
    if (root) manager.AttachDialog(root);
    std::unique_ptr<SkinInLanguage> inLanguage;
    if (!language.empty() && root)
      inLanguage = std::make_unique<SkinInLanguage>(language, skin.filename().string(), manager);
    Canvas canvas(text, size);
    if (!canvas.IsValid()) {
      SetTextMeasurer(nullptr);
      return Fail("no picture of " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    }
    MissingImages missing(canvas.Painter());
    canvas.Paint(manager, missing);
    if (outline && manager.GetRoot()) {
      FrameVisible(canvas, manager.GetRoot());
      for (const RECT& place : missing.places) canvas.DrawCross(place, kMissingColor);
    }
    if (!canvas.SavePng(files[1], &error)) status = Fail("cannot write " + files[1] + ": " + error);
  }
  SetTextMeasurer(nullptr);
  return status;
}
