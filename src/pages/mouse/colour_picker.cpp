/*
 * Builds and runs one modal colour picker: a CPopColorWnd from the stored palette file, owned by
 * the given window, with its palette set to the starting colour, then centred and moved to the
 * placement.
 */
#include "pages/mouse/colour_picker.h"

#include "pages/mouse/pop_color_wnd.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/color_palette.h"

namespace mousecfg {

void ColourPickerWindow::ShowModal(CWindowWnd& owner, DWORD initial, const RECT& placement) {
  CPopColorWnd* picker = CPopColorWnd::Open(owner.GetHWND(), paletteFile_, initial);
  if (!picker) {
    DebugOutput("the colour picker cannot be built from popcolor.xml");
    return;
  }
  // A skin whose "Pallet" control is missing or of another type still shows the picker, only
  // without that starting selection.
  if (auto* palette = dynamic_cast<CColorPaletteUI*>(picker->GetPaintManager().FindControl("Pallet")))
    palette->SetSelectColor(initial);
  picker->CenterWindow();
  picker->MoveWindow(placement.left, placement.top, placement.Width(), placement.Height());
  picker->ShowModal();
}

}  // namespace mousecfg
