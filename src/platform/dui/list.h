#pragma once
// Lists of selectable items: label items and container rows (built from an XML file). A press on
// an item selects it (the list sends "itemselect" when the index changes) and then the item sends
// "itemclick"; a right press sends "itemrclick". Programmatic SelectItem sends "itemselect"
// unless told not to, and only when the index changes; SelectItem(-1) clears silently.
#include "platform/dui/label.h"
#include "platform/dui/layouts.h"

namespace mousecfg {

class IListOwnerUI {
 public:
  virtual ~IListOwnerUI() = default;
  virtual bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) = 0;
  virtual int GetCurSel() const = 0;
};

class IListItemUI {
 public:
  virtual ~IListItemUI() = default;
  IListOwnerUI* GetOwner() const { return owner_; }
  void SetOwner(IListOwnerUI* owner) { owner_ = owner; }
  int GetIndex() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  bool IsSelected() const { return selected_; }
  // Asks the owner to select this item (with notification).
  bool Select() { return owner_ && owner_->SelectItem(index_, true); }
  // The owner's record of the selection; sends nothing.
  void SetSelectedState(bool selected) { selected_ = selected; }

 protected:
  // Press handling shared by the item kinds. True when the event was an item press.
  bool HandleItemEvent(CControlUI& self, TEventUI& event);

 private:
  IListOwnerUI* owner_ = nullptr;
  int index_ = -1;
  bool selected_ = false;
};

class CListLabelElementUI : public CLabelUI, public IListItemUI {
 public:
  std::string_view GetClass() const override { return "ListLabelElementUI"; }
  void* GetInterface(std::string_view name) override;
  void DoEvent(TEventUI& event) override;
  // Takes another row's look: text colour, font, padding and the selected and hot shades.
  void CopyLook(const CListLabelElementUI& other);

 protected:
  // "selectedbkcolor" and "hotbkcolor" give the shades of a selected and a hot row.
  bool ApplyAttribute(Attr name, std::string_view value) override;
  void PaintBkColor(IRenderer& renderer) override;

 private:
  bool hot_ = false;
  DWORD selectedBkColor_ = 0xFFCCE8FF;
  DWORD hotBkColor_ = 0xFFE5F3FF;
};

// A row of controls; its children stand side by side. A chosen row is shaded with its
// "selectedbkcolor" when the skin gives one.
class CListContainerElementUI : public CHorizontalLayoutUI, public IListItemUI {
 public:
  std::string_view GetClass() const override { return "ListContainerElementUI"; }
  void* GetInterface(std::string_view name) override;
  void DoEvent(TEventUI& event) override;
  // Without a fixed height a row is one line of the default font plus 8 pixels high.
  SIZE EstimateSize(SIZE available) override;

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  void PaintBkColor(IRenderer& renderer) override;

 private:
  DWORD selectedBkColor_ = 0;
};

// Keeps the index, owner and selection of list items in step with the item list.
class ListSelection {
 public:
  void Reindex(CContainerUI& list, IListOwnerUI* owner);
  // Adjusts the selection after an insert (+1) or removal (-1) at index.
  void Shift(int index, int delta);
  int current = -1;
};

// SelectItem and the item bookkeeping, shared by lists and combos.
bool SelectListItem(CContainerUI& list, ListSelection& selection, int index, bool takeFocus,
                    bool triggerEvent);

template <class Base>
class ListOwner : public Base, public IListOwnerUI {
 public:
  bool AddAt(CControlUI* control, int index) override {
    if (!Base::AddAt(control, index)) return false;
    selection_.Shift(index, +1);
    selection_.Reindex(*this, this);
    return true;
  }
  bool RemoveAt(int index, bool doNotDestroy = false) override {
    if (!Base::RemoveAt(index, doNotDestroy)) return false;
    selection_.Shift(index, -1);
    selection_.Reindex(*this, this);
    return true;
  }
  void RemoveAll() override {
    selection_.current = -1;
    Base::RemoveAll();
  }
  bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override {
    return SelectListItem(*this, selection_, index, takeFocus, triggerEvent);
  }
  int GetCurSel() const override { return selection_.current; }

 protected:
  ListSelection selection_;
};

class CListUI : public ListOwner<CVerticalLayoutUI> {
 public:
  std::string_view GetClass() const override { return "ListUI"; }
  void* GetInterface(std::string_view name) override;
};

class CComboWnd;

// A drop list: its items are not laid out in the window. A click on the combo opens it
// ("dropdown"; in a drawn window as a popup, popup_windows.h); choosing an item selects it and
// closes it. Its text is the selected item's.
class CComboUI : public ListOwner<CContainerUI> {
 public:
  ~CComboUI() override;
  std::string_view GetClass() const override { return "ComboUI"; }
  void* GetInterface(std::string_view name) override;

  std::string GetText() const override;

  bool Activate() override;
  void DoEvent(TEventUI& event) override;
  bool IsDropped() const { return dropped_; }
  const RECT& GetTextPadding() const { return textPadding_; }
  DWORD GetTextColor() const { return textColor_; }
  // The user picks item index from the open list.
  void ChooseItem(int index);
  // The drop list window closed.
  void DropClosed(CComboWnd* popup);

  SIZE EstimateSize(SIZE available) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  // The box only: its items are shown in the drop list.
  void DoPaint(IRenderer& renderer, const RECT& dirty) override;

 protected:
  // State images ("normalimage", "hotimage", ...) are kept like a button's; "textcolor" is the
  // colour of the chosen item's text in the box.
  bool ApplyAttribute(Attr name, std::string_view value) override;
  void PaintStatusImage(IRenderer& renderer) override;
  void PaintText(IRenderer& renderer) override;

 private:
  bool dropped_ = false;
  bool captured_ = false;
  bool hot_ = false;
  CComboWnd* popup_ = nullptr;
  RECT textPadding_{4, 0, 4, 0};
  DWORD textColor_ = 0xFF000000;
};

}  // namespace mousecfg
