#pragma once
// A control holding children: it owns them, gives each its whole client area (the rectangle less
// the inset, clamped to the child's min/max), places floating children, and finds the control
// under a point among them. Scrolling and painting are in container_scroll.cpp.
#include <memory>
#include <vector>

#include "platform/dui/container_children.h"
#include "platform/dui/control.h"
#include "platform/dui/scroll_bar.h"

namespace mousecfg {

class CContainerUI : public CControlUI {
 public:
  CContainerUI() = default;

  std::string_view GetClass() const override { return "ContainerUI"; }
  void* GetInterface(std::string_view name) override;

  // Items (a list counts only its items, not its header).
  virtual CControlUI* GetItemAt(int index) const;
  virtual int GetItemIndex(CControlUI* control) const;
  virtual bool SetItemIndex(CControlUI* control, int index);
  virtual int GetCount() const;
  // The container takes ownership.
  bool Add(CControlUI* control) override;
  virtual bool AddAt(CControlUI* control, int index);
  // Deletes the control unless doNotDestroy.
  virtual bool Remove(CControlUI* control, bool doNotDestroy = false);
  virtual bool RemoveAt(int index, bool doNotDestroy = false);
  virtual void RemoveAll();

  int ChildCount() const override { return children_.Count(); }
  CControlUI* ChildAt(int index) const override { return children_.At(index); }

  const RECT& GetInset() const { return children_.Inset(); }
  void SetInset(RECT inset) { children_.SetInset(inset); }
  int GetChildPadding() const { return children_.ChildPadding(); }
  void SetChildPadding(int padding) { children_.SetChildPadding(padding); }
  ChildAlign GetChildAlign() const { return children_.Align(); }
  ChildAlign GetChildVAlign() const { return children_.VAlign(); }
  bool IsMouseChildEnabled() const { return children_.MouseChild(); }
  void SetMouseChildEnabled(bool on) { children_.SetMouseChild(on); }

  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  CControlUI* FindControlAt(POINT pt) override;

  // Scrolling (vscrollbar / hscrollbar; see scroll_bar.h). Without a bar these do nothing.
  CScrollBarUI* GetVerticalScrollBar() const { return vscroll_.get(); }
  CScrollBarUI* GetHorizontalScrollBar() const { return hscroll_.get(); }
  void EnableScrollBar(bool vertical, bool horizontal);
  SIZE GetScrollPos() const;
  void SetScrollPos(SIZE pos);
  int GetScrollStepSize() const { return children_.ScrollStepSize(); }
  // Scrolls to the end of the content.
  void EndDown();
  // Scrolls the least that shows the whole item (its top when it is longer than the client).
  void EnsureVisible(int index);

  // Own layers, then the laid-out children clipped to the inset area, the floating ones, the bars.
  void DoPaint(IRenderer& renderer, const RECT& dirty) override;
  void DoEvent(TEventUI& event) override;

  void ForgetChild(CControlUI* child) override;

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  RECT ClientRect() const { return children_.Client(ItemRect()); }
  // Places a floating child by its offset from this control's rectangle.
  void PlaceFloat(CControlUI* child) const { ContainerChildren::PlaceFloat(*child, ItemRect()); }
  // Stacks the visible children along one axis (the vertical and horizontal layouts).
  void LayoutStack(RECT client, bool vertical);
  // The same under the axis's scroll bar, when the container has one (container_scroll.cpp).
  void LayoutScrolled(RECT client, bool vertical);

 private:
  ContainerChildren children_{*this};
  std::unique_ptr<CScrollBarUI> vscroll_;
  std::unique_ptr<CScrollBarUI> hscroll_;
};

}  // namespace mousecfg
