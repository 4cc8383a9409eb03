// What the program relies on in the shipped skins beyond the names: the order of each option group
// (pages and views act on a member by its position), the tab page each bound option shows, the
// items of drop lists and menus, slider ranges and what is hidden at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dui/layouts.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/progress.h"
#include "resources/built_skin.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;
using testing::kSkinFolders;

// Builds prefix followed by each number from first to last inclusive, so Numbered("x", 0, 2) gives
// x0, x1, x2, and a first above last gives an empty list.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

// One option group of one skin file, with the member names expected in the group's own order.
struct GroupCase {
  const char* skin;
  const char* group;
  std::vector<std::string> members;
  const char* boundTab;  // the tab layout whose page i the member i shows, or nullptr
};

// The numbered groups expand to eight DPI options (0 to 7), four report-rate options (1 to 4) and
// seven single colours (0 to 6).
const GroupCase kGroups[] = {
    {"MainWnd.xml", "navigation_bar", {"btn_Null", "btn_Mac"}, "tab_main"},
    {"MainWnd.xml", "navigation_bar2", {"nav_MouseKey", "nav_MouseAdv", "nav_MouseLight"}, "tab_mouse"},
    {"MainWnd.xml", "MouseDPIOption", Numbered("chk_MouseAdv_SelDPI", 0, 7), nullptr},
    {"MainWnd.xml", "MouseUsbRate", Numbered("btn_MouseAdv_UsbRate", 1, 4), nullptr},
    {"MainWnd.xml",
     "MouseDirect",
     {"opt_MouseLed_BackwardVal", "opt_MouseLed_PositiveVal", "opt_MouseLed_TwowayVal",
      "opt_MouseLed_CoverVal"},
     nullptr},
    {"MainWnd.xml", "SingleColorGroup", Numbered("opt_MouseLed_SingleColour", 0, 6), nullptr},
    {"PopMouseKeySel.xml",
     "PopMouseKey",
     {"opt_MouseKey_Mouse", "opt_MouseKey_ShortCut", "opt_KBSet_Macro", "opt_MouseKey_Media",
      "opt_MouseKey_DPI", "opt_MouseKey_Mode", "opt_MouseKey_Led"},
     "MouseKey_switch"},
    {"tab_mac.xml",
     "MacroLoopMode",
     {"opt_Macro_CycleUntilRelease", "opt_Macro_CycleUntilClick", "opt_Macro_CycleTimes"},
     nullptr},
    {"setting.xml", "LODHeight", {"LODHeight1", "LODHeight2"}, nullptr},
    {"setting.xml", "setting_pages", {"opt_routine", "opt_more", "opt_about"}, "setting_tab"},
};

// For each skin folder and group, the skin is built fresh, so a selection made in one case never
// carries into the next.
TEST(SkinStructureTest, OptionGroupsHoldTheirMembersInOrderAndShowTheirTabPages) {
  for (const char* folder : kSkinFolders) {
    for (const GroupCase& c : kGroups) {
      SCOPED_TRACE(std::string(folder) + " " + c.skin + " " + c.group);
      BuiltSkin skin(folder, c.skin);
      ASSERT_TRUE(skin.Built()) << skin.Error();
      std::vector<std::string> members;
      // The names are compared in the order GetOptionGroup yields them, so a skin holding the
      // right members in another order fails.
      for (CControlUI* option : skin.Manager().GetOptionGroup(c.group))
        members.emplace_back(option->GetName());
      EXPECT_EQ(members, c.members);
      if (!c.boundTab) continue;
      auto* tab = skin.Find<CTabLayoutUI>(c.boundTab);
      ASSERT_NE(tab, nullptr);
      // Going from the last member down to index 0 makes each selection differ from the one
      // before, so the tab has to move at every step: with two members it expects page 1, then
      // page 0.
      for (int i = static_cast<int>(c.members.size()) - 1; i >= 0; --i) {
        skin.Find<COptionUI>(c.members[i])->Selected(true, false);
        EXPECT_EQ(tab->GetCurSel(), i) << c.members[i];
      }
    }
  }
}

// A drop list or menu and the child names expected under it; an empty owner string means the
// skin's root is the owner.
struct ItemsCase {
  const char* skin;
  const char* owner;               // a drop list or a menu
  std::vector<std::string> items;  // names in order; empty names are not compared
};

// The profile drop list expands to three items (0 to 2) and the lighting-mode list to fourteen (0
// to 13).
const ItemsCase kItems[] = {
    {"MainWnd.xml", "btn_Mouse_SelProfile", Numbered("item_Mouse_Profile", 0, 2)},
    {"MainWnd.xml", "btn_MouseLed_LedMode", Numbered("item_MouseLed_Mode", 0, 13)},
    {"marco_group_menu.xml",
     "",
     {"group_rename", "GroupDelete", "group_import", "group_export", "group_reset"}},
    {"marco_menu.xml", "", {"marco_rename", "marco_delete"}},
    {"tray_menu.xml", "", {"show", "exit"}},
    {"mouse_exmenu.xml", "", {"Import", "Export", "Reset"}},
};

TEST(SkinStructureTest, DropListsAndMenusHoldTheirItemsInOrder) {
  for (const char* folder : kSkinFolders) {
    for (const ItemsCase& c : kItems) {
      SCOPED_TRACE(std::string(folder) + " " + c.skin + " " + c.owner);
      BuiltSkin skin(folder, c.skin);
      ASSERT_TRUE(skin.Built()) << skin.Error();
      // A menu skin's root is the menu itself.
      CControlUI* owner = *c.owner ? skin.Manager().FindControl(c.owner) : skin.Root();
      // A name missing from the skin fails the case here instead of being dereferenced below.
      ASSERT_NE(owner, nullptr);
      std::vector<std::string> items;
      // Only direct children are listed, one level deep, in index order; the names are compared as
      // a whole vector.
      for (int i = 0; i < owner->ChildCount(); ++i) items.emplace_back(owner->ChildAt(i)->GetName());
      EXPECT_EQ(items, c.items);
    }
  }
}

// One slider of one skin file and the minimum and maximum it must carry.
struct RangeCase {
  const char* skin;
  const char* slider;
  int min;
  int max;
};

// The same slider name is checked in three skin files, and each must run from 1 to 60.
const RangeCase kRanges[] = {
    {"MainWnd.xml", "Slider_Sleep_Time", 1, 60},
    {"mouse_adv.xml", "Slider_Sleep_Time", 1, 60},
    {"setting.xml", "Slider_Sleep_Time", 1, 60},
};

TEST(SkinStructureTest, SlidersHaveTheRangesThePagesClampTo) {
  for (const char* folder : kSkinFolders) {
    for (const RangeCase& c : kRanges) {
      SCOPED_TRACE(std::string(folder) + " " + c.skin + " " + c.slider);
      // Built() is not asserted here, so the check on the slider below is the only guard against a
      // skin that did not build.
      BuiltSkin skin(folder, c.skin);
      auto* slider = skin.Find<CSliderUI>(c.slider);
      ASSERT_NE(slider, nullptr);
      EXPECT_EQ(slider->GetMinValue(), c.min);
      EXPECT_EQ(slider->GetMaxValue(), c.max);
    }
  }
}

// A control of one skin file that must be invisible straight after the skin is built.
struct HiddenCase {
  const char* skin;
  const char* control;
};

const HiddenCase kHiddenAtStart[] = {
    {"MainWnd.xml", "tranWnd"},
    {"MainWnd.xml", "tranWnd_setting"},
    {"MainWnd.xml", "apply_progress"},
    {"MainWnd.xml", "battery_progress2"},
    {"MainWnd.xml", "in_charge"},
    {"MainWnd.xml", "ver_mousekeysel"},
    {"msg3.xml", "MessageTextWirelessUnconnect"},
    {"tab_mac.xml", "VLayout_BindKeys_Info"},
    {"PopMouseKeySel.xml", "macrogrp_list_layout"},
    {"PopMouseKeySel.xml", "macro_list_layout"},
};

TEST(SkinStructureTest, OverlaysAndAlternativesAreHiddenAtStart) {
  for (const char* folder : kSkinFolders) {
    for (const HiddenCase& c : kHiddenAtStart) {
      SCOPED_TRACE(std::string(folder) + " " + c.skin + " " + c.control);
      BuiltSkin skin(folder, c.skin);
      CControlUI* control = skin.Manager().FindControl(c.control);
      ASSERT_NE(control, nullptr);
      // No tab is selected and no layout is forced before this check, so the result is the
      // visibility the skin gives the control when it is built.
      EXPECT_FALSE(control->IsVisible());
    }
  }
}

}  // namespace
}  // namespace mousecfg
