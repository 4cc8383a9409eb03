#pragma once
// The attribute names the controls know, each mapped once to an id that their ApplyAttribute
// switches on. Names are matched without regard to ASCII case; image slots are named by the
// attribute that sets them.
#include <bitset>
#include <cstdint>
#include <string_view>

namespace mousecfg {

// Every known name, in lower case, beside its id.
#define MOUSECFG_DUI_ATTRIBUTES(X)              \
  X(Align, "align")                             \
  X(AutoCalcWidth, "autocalcwidth")             \
  X(BindTabIndex, "bindtabindex")               \
  X(BindTabLayoutName, "bindtablayoutname")     \
  X(BkColor, "bkcolor")                         \
  X(BkColor1, "bkcolor1")                       \
  X(BkImage, "bkimage")                         \
  X(BkNormalImage, "bknormalimage")             \
  X(BorderColor, "bordercolor")                 \
  X(BorderSize, "bordersize")                   \
  X(CheckBoxAttr, "checkboxattr")               \
  X(ChildAlign, "childalign")                   \
  X(ChildPadding, "childpadding")               \
  X(ChildVAlign, "childvalign")                 \
  X(DisabledImage, "disabledimage")             \
  X(DisabledTextColor, "disabledtextcolor")     \
  X(Enabled, "enabled")                         \
  X(EndEllipsis, "endellipsis")                 \
  X(Expanded, "expanded")                       \
  X(Float, "float")                             \
  X(FocusedImage, "focusedimage")               \
  X(FolderAttr, "folderattr")                   \
  X(Font, "font")                               \
  X(ForeColor, "forecolor")                     \
  X(ForeImage, "foreimage")                     \
  X(Group, "group")                             \
  X(Height, "height")                           \
  X(Hor, "hor")                                 \
  X(HotBkColor, "hotbkcolor")                   \
  X(HotForeImage, "hotforeimage")               \
  X(HotImage, "hotimage")                       \
  X(HotTextColor, "hottextcolor")               \
  X(HScrollBar, "hscrollbar")                   \
  X(HScrollBarStyle, "hscrollbarstyle")         \
  X(Inset, "inset")                             \
  X(ItemAttr, "itemattr")                       \
  X(Keyboard, "keyboard")                       \
  X(Max, "max")                                 \
  X(MaxChar, "maxchar")                         \
  X(MaxHeight, "maxheight")                     \
  X(MaxWidth, "maxwidth")                       \
  X(Min, "min")                                 \
  X(MinHeight, "minheight")                     \
  X(MinWidth, "minwidth")                       \
  X(Mouse, "mouse")                             \
  X(MouseChild, "mousechild")                   \
  X(Name, "name")                               \
  X(NormalImage, "normalimage")                 \
  X(Padding, "padding")                         \
  X(Password, "password")                       \
  X(Pos, "pos")                                 \
  X(PushedForeImage, "pushedforeimage")         \
  X(PushedImage, "pushedimage")                 \
  X(PushedTextColor, "pushedtextcolor")         \
  X(RailNormalImage, "railnormalimage")         \
  X(ReadOnly, "readonly")                       \
  X(ResourceText, "resourcetext")               \
  X(ScrollStepSize, "scrollstepsize")           \
  X(Selected, "selected")                       \
  X(SelectedBkColor, "selectedbkcolor")         \
  X(SelectedForeImage, "selectedforeimage")     \
  X(SelectedHotImage, "selectedhotimage")       \
  X(SelectedId, "selectedid")                   \
  X(SelectedImage, "selectedimage")             \
  X(SelectedPushedImage, "selectedpushedimage") \
  X(SelectedTextColor, "selectedtextcolor")     \
  X(Tag, "tag")                                 \
  X(Text, "text")                               \
  X(TextColor, "textcolor")                     \
  X(TextPadding, "textpadding")                 \
  X(ThumbColor, "thumbcolor")                   \
  X(ThumbHotImage, "thumbhotimage")             \
  X(ThumbImage, "thumbimage")                   \
  X(ThumbNormalImage, "thumbnormalimage")       \
  X(ThumbPushedImage, "thumbpushedimage")       \
  X(ThumbSize, "thumbsize")                     \
  X(ToolTip, "tooltip")                         \
  X(UserData, "userdata")                       \
  X(VAlign, "valign")                           \
  X(Value, "value")                             \
  X(VirtualWnd, "virtualwnd")                   \
  X(Visible, "visible")                         \
  X(VisibleCheckBtn, "visiblecheckbtn")         \
  X(VisibleFolderBtn, "visiblefolderbtn")       \
  X(VScrollBar, "vscrollbar")                   \
  X(VScrollBarStyle, "vscrollbarstyle")         \
  X(Width, "width")                             \
  X(WordBreak, "wordbreak")

enum class Attr : std::uint8_t {
  Unknown,  // a name no control knows: ignored
#define MOUSECFG_DUI_ATTRIBUTE_ID(id, name) id,
  MOUSECFG_DUI_ATTRIBUTES(MOUSECFG_DUI_ATTRIBUTE_ID)
#undef MOUSECFG_DUI_ATTRIBUTE_ID
};

// The id of a name in any ASCII case; Unknown for a name no control knows.
Attr AttributeIdOf(std::string_view name);
// The lower-case name of an id; empty for Unknown.
std::string_view AttributeName(Attr id);

// A set of attribute ids.
using AttrSet = std::bitset<256>;
// An image or a colour: every control stores such a value as it is given, replacing the one
// before, with nothing else depending on it.
bool IsPlainValue(Attr id);

}  // namespace mousecfg
