/*
 * Implements the card's container side by forwarding to its ContainerChildren, while painting,
 * placement and hit testing combine the option part with the children.
 */
#include "platform/dui/vertical_layout_ex.h"

#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

void* CVerticalLayoutExUI::GetInterface(std::string_view name) {
  if (EqualsIgnoreCase(name, "IContainer") || EqualsIgnoreCase(name, "CVerticalLayoutExUI")) return this;
  if (EqualsIgnoreCase(name, "COptionUI")) return static_cast<COptionUI*>(this);
  return CControlUI::GetInterface(name);
}

bool CVerticalLayoutExUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int index = GetItemIndex(control);
  return index >= 0 && RemoveAt(index, doNotDestroy);
}

void CVerticalLayoutExUI::RemoveAll() {
  while (GetCount() > 0) RemoveAt(GetCount() - 1);
}

void CVerticalLayoutExUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  COptionUI::SetManager(manager, parent, init);
  children_.SetManager(manager, init);
}

void CVerticalLayoutExUI::SetPos(RECT rc, bool needInvalidate) {
  COptionUI::SetPos(rc, needInvalidate);
  // The option is placed first, since the children are laid over the client area of the card's new
  // rectangle.
  children_.PlaceOverClient(ItemRect());
}

CControlUI* CVerticalLayoutExUI::FindControlAt(POINT pt) {
  if (!IsVisible() || !ItemRect().Contains(pt)) return nullptr;
  // Children are tried before the card itself, so a child under the mouse takes the event.
  if (CControlUI* hit = children_.FindAt(pt, ItemRect())) return hit;
  return IsMouseEnabled() ? this : nullptr;
}

void CVerticalLayoutExUI::DoPaint(IRenderer& renderer, const RECT& dirty) {
  if (!IsOwnVisible() || Intersect(dirty, ItemRect()).IsEmpty()) return;
  COptionUI::DoPaint(renderer, dirty);
  {
    // Ordinary children are clipped to the client area; floating ones are painted after them, on
    // top, and clipped only to the card.
    ClipScope clip(renderer, children_.Client(ItemRect()));
    for (int i = 0; i < ChildCount(); ++i)
      if (!ChildAt(i)->IsFloat()) ChildAt(i)->DoPaint(renderer, dirty);
  }
  ClipScope clip(renderer, ItemRect());
  for (int i = 0; i < ChildCount(); ++i)
    if (ChildAt(i)->IsFloat()) ChildAt(i)->DoPaint(renderer, dirty);
}

bool CVerticalLayoutExUI::ApplyAttribute(Attr name, std::string_view value) {
  // A card never scrolls.
  if (name == Attr::VScrollBar || name == Attr::HScrollBar) return true;
  // An attribute that the children accept is not passed on to the option.
  return children_.ApplyAttribute(name, value) || COptionUI::ApplyAttribute(name, value);
}

}  // namespace mousecfg
