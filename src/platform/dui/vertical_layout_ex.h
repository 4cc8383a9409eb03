#pragma once
// CVerticalLayoutExUI: a selectable card. It is an option (a member of an option group, with the
// option's state images, selected by a click) that also holds child controls as a container does:
// it owns them, gives each visible one its whole client area from the top-left corner (the
// children lie on top of each other) and lets the mouse reach them unless "mousechild" is off. It
// never scrolls: "vscrollbar" and "hscrollbar" are ignored. Skins make it with the tag
// "VerticalLayoutEx" through the windows' control-creation callback.
#include <string_view>

#include "platform/dui/container_children.h"
#include "platform/dui/option.h"

namespace mousecfg {

class CVerticalLayoutExUI : public COptionUI {
 public:
  // The container's class text, as the cards have always answered.
  std::string_view GetClass() const override { return "ContainerUI"; }
  // "IContainer" and "CVerticalLayoutExUI" give the card, "COptionUI" its option part; the names
  // of the option, button, label and container are not answered.
  void* GetInterface(std::string_view name) override;

  bool Add(CControlUI* control) override { return AddAt(control, GetCount()); }
  bool AddAt(CControlUI* control, int index) { return children_.Insert(control, index); }
  bool Remove(CControlUI* control, bool doNotDestroy = false);
  bool RemoveAt(int index, bool doNotDestroy = false) { return children_.RemoveAt(index, doNotDestroy); }
  void RemoveAll();
  CControlUI* GetItemAt(int index) const { return children_.At(index); }
  int GetItemIndex(CControlUI* control) const { return children_.IndexOf(control); }
  int GetCount() const { return children_.Count(); }
  int ChildCount() const override { return children_.Count(); }
  CControlUI* ChildAt(int index) const override { return children_.At(index); }
  void ForgetChild(CControlUI* child) override { children_.Forget(child); }

  const RECT& GetInset() const { return children_.Inset(); }
  void SetInset(RECT inset) { children_.SetInset(inset); }
  bool IsMouseChildEnabled() const { return children_.MouseChild(); }
  void SetMouseChildEnabled(bool on) { children_.SetMouseChild(on); }

  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  CControlUI* FindControlAt(POINT pt) override;
  // The card as an option (colours, images with the selected one, text, border), then its visible
  // children inside the client area; floating children inside the card.
  void DoPaint(IRenderer& renderer, const RECT& dirty) override;

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;

 private:
  ContainerChildren children_{*this};
};

}  // namespace mousecfg
