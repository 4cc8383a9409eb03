#pragma once
// The children of a control that holds them, and the settings that place them: the owned children
// in order, the inset, the gap between laid-out children, their alignment and whether the mouse
// reaches them. The plain container and the selectable card (an option holding children) both keep
// their children here, so both own, attach, place and hit-test them the same way.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dui/control.h"

namespace mousecfg {

enum class ChildAlign { Start, Centre, End };

class ContainerChildren {
 public:
  // owner is the control the children hang under; it outlives this object.
  explicit ContainerChildren(CControlUI& owner) : owner_(owner) {}
  // Deletes the children.
  ~ContainerChildren();
  ContainerChildren(const ContainerChildren&) = delete;
  ContainerChildren& operator=(const ContainerChildren&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  CControlUI* At(int index) const;
  int IndexOf(CControlUI* control) const;
  bool Move(CControlUI* control, int index);
  // Takes ownership and attaches the control to the owner's manager.
  bool Insert(CControlUI* control, int index);
  // Detaches the control and deletes it unless doNotDestroy.
  bool RemoveAt(int index, bool doNotDestroy);
  // A child being destroyed leaves the list.
  void Forget(CControlUI* child);
  void SetManager(CPaintManagerUI* manager, bool init);

  // The owner's rectangle less the inset.
  RECT Client(const RECT& ownerRect) const { return Deflate(ownerRect, inset_); }
  // A floating child by its offset from the owner's rectangle (a negative offset from the far edge).
  static void PlaceFloat(CControlUI& child, const RECT& ownerRect);
  // Every visible child over the whole client area from its top-left corner, clamped to its
  // minimum and maximum; floating ones by their offsets.
  void PlaceOverClient(const RECT& ownerRect) const;
  // The child control under pt (a laid-out one only inside the client area), null for none or
  // when the mouse does not reach the children.
  CControlUI* FindAt(POINT pt, const RECT& ownerRect) const;

  // "inset", "childpadding", "childalign", "childvalign", "mousechild", "scrollstepsize",
  // "vscrollbarstyle", "hscrollbarstyle"; false for any other attribute.
  bool ApplyAttribute(Attr name, std::string_view value);

  const RECT& Inset() const { return inset_; }
  void SetInset(RECT inset);
  int ChildPadding() const { return childPadding_; }
  void SetChildPadding(int padding);
  ChildAlign Align() const { return childAlign_; }
  ChildAlign VAlign() const { return childVAlign_; }
  bool MouseChild() const { return mouseChild_; }
  void SetMouseChild(bool on) { mouseChild_ = on; }
  int ScrollStepSize() const { return scrollStepSize_; }
  const std::string& VScrollStyle() const { return vscrollStyle_; }
  const std::string& HScrollStyle() const { return hscrollStyle_; }

 private:
  CControlUI& owner_;
  std::vector<CControlUI*> items_;
  RECT inset_;
  int childPadding_ = 0;
  ChildAlign childAlign_ = ChildAlign::Start;
  ChildAlign childVAlign_ = ChildAlign::Start;
  bool mouseChild_ = true;
  int scrollStepSize_ = 0;
  std::string vscrollStyle_;
  std::string hscrollStyle_;
};

// A size clamped to a control's minimum and maximum.
int ClampWidth(const CControlUI& c, int cx);
int ClampHeight(const CControlUI& c, int cy);

}  // namespace mousecfg
