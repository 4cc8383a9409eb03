#pragma once
// A container's scroll bar (vscrollbar="true" / hscrollbar="true"; vscrollbarstyle and
// hscrollbarstyle give its attributes). Owned by its container, outside the container's items. It
// shows while the content is longer than the client; the thumb's length is the client's share of
// the content. A press on the thumb drags it, a press on the track pages, the wheel over the
// container moves by the container's scrollstepsize (8 pixels without one). Geometry only: the
// same with or without a screen.
#include "platform/dui/control.h"

namespace mousecfg {

class CContainerUI;

class CScrollBarUI : public CControlUI {
 public:
  explicit CScrollBarUI(bool horizontal = false);

  std::string_view GetClass() const override { return "ScrollBarUI"; }
  void* GetInterface(std::string_view name) override;

  bool IsHorizontal() const { return horizontal_; }
  // Pixels the content reaches past the client; 0 hides the bar.
  int GetScrollRange() const { return range_; }
  void SetScrollRange(int range);
  int GetScrollPos() const { return pos_; }
  // Clamped to [0, range]; the owner lays its children out again.
  void SetScrollPos(int pos);
  // How thick the bar is (its fixed width, or height when horizontal; 16 by default).
  int GetThickness() const;
  // The page a press on the track moves (the client's length).
  void SetPageSize(int size) { page_ = size; }
  RECT GetThumbRect() const;

  void DoEvent(TEventUI& event) override;
  // Only while there is something to scroll.
  CControlUI* FindControlAt(POINT pt) override {
    return range_ > 0 ? CControlUI::FindControlAt(pt) : nullptr;
  }

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  void PaintStatusImage(IRenderer& renderer) override;

 private:
  bool horizontal_;
  int range_ = 0;
  int pos_ = 0;
  int page_ = 0;
  DWORD thumbColor_ = 0;
  bool hot_ = false;
  bool dragging_ = false;
  int dragStartPos_ = 0;
  POINT dragStart_;
};

}  // namespace mousecfg
