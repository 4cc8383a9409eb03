#pragma once
// The base of every control: name, text, colours, images, visibility, geometry and the attribute
// and event entry points. Controls live in a tree owned by their containers; a control attached
// to a paint manager notifies through it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dui/attribute_names.h"
#include "platform/dui/attribute_text.h"
#include "platform/dui/geometry.h"
#include "platform/dui/notify.h"
#include "platform/dui/shared_text.h"

namespace mousecfg {

class CPaintManagerUI;
class IRenderer;

// A control's images by slot. Most controls carry a handful, kept inside the control without an
// allocation of their own; more move to the heap together.
class ImageSlots {
 public:
  using Slot = std::pair<Attr, SharedText>;
  const Slot* begin() const { return spilled_.empty() ? inline_.data() : spilled_.data(); }
  const Slot* end() const { return begin() + size_; }
  Slot* begin() { return spilled_.empty() ? inline_.data() : spilled_.data(); }
  Slot* end() { return begin() + size_; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void push_back(Slot slot) {
    if (spilled_.empty() && size_ < kInline) {
      inline_[size_++] = std::move(slot);
      return;
    }
    if (spilled_.empty()) {
      spilled_.reserve(2 * kInline);
      for (Slot& kept : inline_) spilled_.push_back(std::move(kept));
    }
    spilled_.push_back(std::move(slot));
    ++size_;
  }

 private:
  static constexpr std::size_t kInline = 6;  // a button's or an option's state images
  std::array<Slot, kInline> inline_{};
  std::vector<Slot> spilled_;
  std::size_t size_ = 0;
};

// An attribute list whose names are looked up once (names no control knows are left out) and
// whose values copies share: a skin's default lists, applied to every control of a kind.
using ResolvedAttributeList = std::vector<std::pair<Attr, SharedText>>;
// The values share the list's bytes.
ResolvedAttributeList ResolveAttributeList(const SharedText& list);
// An element's own attributes, names looked up, values still in the skin's bytes.
using OwnAttributeList = std::vector<std::pair<Attr, std::string_view>>;

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // Identity and tree.
  std::string_view GetName() const { return name_.View(); }
  void SetName(std::string_view name) { name_ = TextOf(name); }
  virtual std::string_view GetClass() const { return "ControlUI"; }
  // The part of the control known by that interface name (case-insensitive), else null.
  virtual void* GetInterface(std::string_view name);
  CPaintManagerUI* GetManager() const { return manager_; }
  CControlUI* GetParent() const { return parent_; }
  // Attaches the control (and its children) to a manager; DoInit runs once on the first attach.
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
  // Children in tree order (containers override); every walk of the tree goes through these.
  virtual int ChildCount() const { return 0; }
  virtual CControlUI* ChildAt(int) const { return nullptr; }
  // A child being destroyed leaves its parent's list.
  virtual void ForgetChild(CControlUI*) {}
  // The option group the control belongs to; empty for a control that joins none.
  virtual const std::string& GetGroup() const;
  // Containers take children (and own them); other controls refuse.
  virtual bool Add(CControlUI*) { return false; }

  // Text. A resource text is an id answered by the control-text query (CResourceManager).
  virtual std::string GetText() const;
  virtual void SetText(std::string text);
  const std::string& GetRawText() const { return text_; }
  bool IsResourceText() const { return resourceText_; }
  void SetResourceText(bool on);
  const std::string& GetToolTip() const { return toolTip_; }
  void SetToolTip(std::string text) { toolTip_ = std::move(text); }
  const std::string& GetUserData() const { return userData_; }
  void SetUserData(std::string data) { userData_ = std::move(data); }
  std::uintptr_t GetTag() const { return tag_; }
  void SetTag(std::uintptr_t tag) { tag_ = tag; }
  const std::string& GetVirtualWnd() const { return virtualWnd_; }
  void SetVirtualWnd(std::string name) { virtualWnd_ = std::move(name); }

  // Colours and images. Images are kept as their skin strings (see ParseImageSpec), by slot name
  // ("bkimage", "normalimage", "selectedimage", ...), for a renderer to draw.
  DWORD GetBkColor() const { return bkColor_; }
  void SetBkColor(DWORD color);
  DWORD GetForeColor() const { return foreColor_; }
  void SetForeColor(DWORD color);
  DWORD GetBorderColor() const { return borderColor_; }
  void SetBorderColor(DWORD color);
  int GetBorderSize() const { return borderSize_; }
  void SetBorderSize(int size);
  std::string_view GetImage(Attr slot) const;
  std::string_view GetImage(std::string_view slot) const { return GetImage(AttributeIdOf(slot)); }
  void SetImage(Attr slot, std::string_view image);
  const ImageSlots& GetImages() const { return images_; }
  std::string_view GetBkImage() const { return GetImage(Attr::BkImage); }
  void SetBkImage(std::string_view image) { SetImage(Attr::BkImage, image); }

  // State.
  virtual bool IsVisible() const;  // false also under a hidden ancestor
  // Own flag only (ancestors not asked): what a parent's layout looks at.
  bool IsOwnVisible() const { return visible_ && internVisible_; }
  virtual void SetVisible(bool visible = true);
  // Hidden by the library itself (a collapsed tree node's rows), apart from the own flag.
  void SetInternVisible(bool visible);
  virtual bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled = true);
  bool IsMouseEnabled() const { return mouseEnabled_; }
  void SetMouseEnabled(bool on) { mouseEnabled_ = on; }
  bool IsKeyboardEnabled() const { return keyboardEnabled_; }
  void SetKeyboardEnabled(bool on) { keyboardEnabled_ = on; }
  bool IsFocused() const;
  virtual void SetFocus();
  bool IsFloat() const { return float_; }
  // A laid-out control that starts floating keeps its current place and size.
  void SetFloat(bool on);
  // Whether a layout has placed the control (a page never shown has not) since a pos was given.
  bool IsPlaced() const { return placed_; }

  // Geometry. GetPos lays the window out first when something changed.
  const RECT& GetPos() const;
  // Places the control; a floating control also keeps the place as its offset in the parent.
  virtual void SetPos(RECT rc, bool needInvalidate = true);
  RECT GetRelativePos() const;
  int GetWidth() const { return GetPos().Width(); }
  int GetHeight() const { return GetPos().Height(); }
  const RECT& GetPadding() const { return padding_; }
  void SetPadding(RECT padding);
  SIZE GetFixedXY() const { return fixedXY_; }
  void SetFixedXY(SIZE xy);
  int GetFixedWidth() const { return fixedSize_.cx; }
  void SetFixedWidth(int cx);
  int GetFixedHeight() const { return fixedSize_.cy; }
  void SetFixedHeight(int cy);
  int GetMinWidth() const { return minSize_.cx; }
  void SetMinWidth(int cx);
  int GetMinHeight() const { return minSize_.cy; }
  void SetMinHeight(int cy);
  int GetMaxWidth() const { return maxSize_.cx; }
  void SetMaxWidth(int cx);
  int GetMaxHeight() const { return maxSize_.cy; }
  void SetMaxHeight(int cy);
  // What the control asks of a layout: 0 in an axis means "stretch".
  virtual SIZE EstimateSize(SIZE available);
  void NeedUpdate();
  void NeedParentUpdate();
  void Invalidate();

  // The control that takes the mouse at pt inside this subtree, or null.
  virtual CControlUI* FindControlAt(POINT pt);

  // Attributes by name, without regard to case; unknown ones are ignored.
  void SetAttribute(std::string_view name, std::string_view value);
  void ApplyAttributeList(std::string_view list);
  void ApplyAttributes(const AttributeList& attributes);
  // A default list, leaving out the plain values (IsPlainValue) that the control's own
  // attributes, applied next, give again.
  void ApplyAttributes(const ResolvedAttributeList& attributes, const AttrSet& givenAfter = {});
  // Attributes whose values lie in `source`: the images among them share its bytes.
  void ApplyAttributes(const OwnAttributeList& attributes, const SharedText& source);
  // An attribute whose name is already looked up; Unknown is ignored.
  void SetAttribute(Attr id, std::string_view value) {
    if (id != Attr::Unknown) ApplyAttribute(id, value);
  }

  // Input from the paint manager.
  virtual void DoEvent(TEventUI& event);
  // A click: buttons notify "click", options then toggle. False when the control is disabled.
  virtual bool Activate();
  virtual void DoInit() {}

  // Paints the control (and a container its children) where it meets dirty, in this order:
  // background colour, background image, state image, fore colour, fore image, text, border.
  // Every layer stays inside the control's rectangle. Painting changes no state.
  virtual void DoPaint(IRenderer& renderer, const RECT& dirty);

 protected:
  // Returns false for attributes the control does not know.
  virtual bool ApplyAttribute(Attr name, std::string_view value);
  void SendNotify(std::string_view type, WPARAM wParam = 0, LPARAM lParam = 0, bool async = false);
  // Sets the rectangle only (layouts call this for their children through SetPos).
  void SetItemRect(RECT rc) { rect_ = rc; }
  const RECT& ItemRect() const { return rect_; }

  // The layers of DoPaint (painted in control_paint.cpp and beside each control's class).
  virtual void PaintBkColor(IRenderer& renderer);
  virtual void PaintBkImage(IRenderer& renderer);
  virtual void PaintStatusImage(IRenderer&) {}
  virtual void PaintForeColor(IRenderer& renderer);
  virtual void PaintForeImage(IRenderer& renderer);
  virtual void PaintText(IRenderer&) {}
  virtual void PaintBorder(IRenderer& renderer);
  // Draws an image string into the control's rectangle; false when it is empty or not drawn.
  bool DrawImage(IRenderer& renderer, std::string_view imageText, int frame = 0) const;
  // The same at a place of its own inside the control (a thumb), whatever dest the string gave.
  bool DrawImageAt(IRenderer& renderer, std::string_view imageText, const RECT& where) const;

 private:
  // value as a text of the control's own, sharing the bytes of the text being applied when it lies
  // inside them.
  SharedText TextOf(std::string_view value) const {
    return applying_ ? applying_->Share(value) : SharedText(value);
  }

  SharedText name_;
  CPaintManagerUI* manager_ = nullptr;
  CControlUI* parent_ = nullptr;
  bool initialised_ = false;

  std::string text_;
  bool resourceText_ = false;
  std::string toolTip_;
  std::string userData_;
  std::uintptr_t tag_ = 0;
  std::string virtualWnd_;

  DWORD bkColor_ = 0;
  DWORD foreColor_ = 0;
  DWORD borderColor_ = 0;
  int borderSize_ = 0;
  ImageSlots images_;
  // The text holding the values being applied: an image inside it shares its bytes.
  const SharedText* applying_ = nullptr;

  bool visible_ = true;
  bool internVisible_ = true;
  bool enabled_ = true;
  bool mouseEnabled_ = true;
  bool keyboardEnabled_ = true;
  bool float_ = false;
  bool placed_ = false;  // rect_ is where SetPos put it and no pos was given since

  RECT rect_;
  RECT padding_;
  SIZE fixedXY_;
  SIZE fixedSize_;
  SIZE minSize_;
  SIZE maxSize_{9999, 9999};
};

// A control the mouse is not interested in (labels, layouts...), so that a window can be dragged
// by it inside its caption area.
bool IsInStaticControl(const CControlUI* control);

}  // namespace mousecfg
