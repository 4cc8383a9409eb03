#pragma once
// The stacking layouts (children one after another) and the tab layout (one page at a time).
#include "platform/dui/container.h"

namespace mousecfg {

// Children top-down: fixed heights first, the rest shared by the stretch children.
class CVerticalLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "VerticalLayoutUI"; }
  void* GetInterface(std::string_view name) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
};

// Children left to right, by the same rules with the axes swapped.
class CHorizontalLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "HorizontalLayoutUI"; }
  void* GetInterface(std::string_view name) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
};

// Shows and lays out only the selected page; the other pages are hidden.
class CTabLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "TabLayoutUI"; }
  void* GetInterface(std::string_view name) override;

  bool AddAt(CControlUI* control, int index) override;
  bool RemoveAt(int index, bool doNotDestroy = false) override;
  void RemoveAll() override;

  int GetCurSel() const { return curSel_; }
  // Shows page index and sends "tabselect" (wParam new, lParam old page) when the page changes.
  bool SelectItem(int index, bool triggerEvent = true);
  bool SelectItem(CControlUI* page, bool triggerEvent = true);

  void SetPos(RECT rc, bool needInvalidate = true) override;

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;

 private:
  int curSel_ = -1;
  int wantedSel_ = -1;  // from "selectedid" before the pages exist
};

}  // namespace mousecfg
