#pragma once
// The colour picker as the mouse page sees it: a modal window over the main window that starts
// from a colour. A colour the user confirms goes to the main window as WM_ColorChosen (wParam 1,
// lParam the colour, 0xAARRGGBB), which reaches the page as the notification "popcolor_ok". The
// mouse page owns the one picker; its window comes with the picker itself. UI thread.
#include "platform/dui/geometry.h"
#include "platform/fs/fs.h"

namespace mousecfg {

class CWindowWnd;

class ColourPicker {
 public:
  virtual ~ColourPicker() = default;

  // Runs the picker modally, owned by owner and placed at placement (screen coordinates), with
  // initial as its starting and current colour. Returns once the picker is closed.
  virtual void ShowModal(CWindowWnd& owner, DWORD initial, const RECT& placement) = 0;
};

// The picker of the program: each showing is a new CPopColorWnd over the palette file, its field
// on the initial colour, centred and then put at the placement.
class ColourPickerWindow final : public ColourPicker {
 public:
  explicit ColourPickerWindow(fs::path paletteFile) : paletteFile_(std::move(paletteFile)) {}
  void ShowModal(CWindowWnd& owner, DWORD initial, const RECT& placement) override;

 private:
  fs::path paletteFile_;
};

}  // namespace mousecfg
