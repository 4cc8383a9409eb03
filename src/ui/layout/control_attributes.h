#pragma once
// One described control of a page layout: its name, rectangle and visibility as read from one
// entry of "Controlinfo", and how they are applied to the control of that name. Each kind of
// control ("button", "label", ...) is a subclass that adds its own Apply. Owned by the
// CContainerInfo that read it; UI thread.
#include <span>
#include <string>
#include <string_view>

#include "platform/dui/paint_manager.h"
#include "platform/fs/json_file.h"
#include "ui/layout/page_images.h"

namespace mousecfg {

// The visible text of an entry without "visible".
inline constexpr std::string_view kVisNoChange = "VisNoChange";
// The position flag of an entry without a readable "pos".
inline constexpr std::string_view kPosNotExist = "PosNotExist";

// A state image attribute and the page image it is cut from.
struct StateImageSlot {
  std::string_view attribute;
  std::string PageImages::*page;
};

// Whether an entry without position still sets its control's visibility.
enum class VisibilityWithoutPos { kKept, kApplied };

class CControlAttributes {
 public:
  virtual ~CControlAttributes() = default;

  // Reads "ctrlname", "visible" and "pos" in this order; a member that cannot be read ends the
  // reading (logged) and leaves the rest unset, the position absent.
  virtual void Load(const Json& entry);
  const std::string& GetName() const { return name_; }
  // {x, y, x + width, y + height} of "pos".
  const RECT& GetRect() const { return rect_; }
  // "visible" as read; "VisNoChange" without it; empty when the reading stopped before it.
  const std::string& GetVisible() const { return visible_; }
  // False (nothing applied) when the manager has no control of this name.
  virtual bool Apply(CPaintManagerUI& manager, const PageImages& pages) const = 0;
  // Empty when "pos" was read in full, else "PosNotExist".
  const std::string& GetPosFlag() const { return posFlag_; }

 protected:
  bool LoadName(const Json& entry);
  void LoadPos(const Json& entry);
  bool HasPosition() const { return posFlag_.empty(); }
  void ApplyPos(CControlUI& control) const;
  // Sets "visible" unless the text says to keep it or could not be read (an unreadable value must
  // not hide a control the skin shows).
  void ApplyVisibility(CControlUI& control) const;
  // Each slot's image cut from its page image at source.
  static void SetCutImages(CControlUI& control, const PageImages& pages,
                           std::span<const StateImageSlot> slots, const RECT& source);
  // "pos"; then, when the normal page image is given, each slot's image cut at the rectangle and
  // "visible". Without position at most "visible", when withoutPos says so and the normal page
  // image is given.
  bool ApplyPageCut(CPaintManagerUI& manager, const PageImages& pages, std::span<const StateImageSlot> slots,
                    VisibilityWithoutPos withoutPos) const;
  std::string Where() const;

 private:
  bool LoadVisible(const Json& entry);

  std::string name_;
  RECT rect_;
  std::string visible_;
  std::string posFlag_{kPosNotExist};
};

}  // namespace mousecfg
