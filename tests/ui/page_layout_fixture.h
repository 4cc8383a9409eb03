#pragma once
// The page skin and the helpers of the page layout tests: layouts built in code, a control's
// place as "pos" gave it, and a fixture that applies layouts to a fresh copy of the page skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fuzz/page_layout_input.h"
#include "ui/layout/container_info.h"

namespace mousecfg::testing {

using Names = std::vector<std::string>;

inline Json Container(std::string name = "page_container") {
  return {{"containname", std::move(name)},
          {"width", 800},
          {"height", 600},
          {"bkimage", "home_bk.png"},
          {"normalimage", "home_n.png"},
          {"overimage", "home_h.png"},
          {"downimage", "home_d.png"}};
}

inline Json Layout(Json controls, Json container = Container()) {
  return {{"Containerinfo", std::move(container)}, {"Controlinfo", std::move(controls)}};
}

// Where "pos" put a control: its fixed place and size as a rectangle (all zero when never set).
inline RECT PosOf(const CControlUI* control) {
  const SIZE xy = control->GetFixedXY();
  return {xy.cx, xy.cy, xy.cx + control->GetFixedWidth(), xy.cy + control->GetFixedHeight()};
}

inline std::string Cut(const std::string& file, const std::string& source) {
  return "file='" + file + "' source='" + source + "'";
}

// The page skin in a manager of its own; layouts are applied to it as a page applies them.
class PageLayoutTest : public ::testing::Test {
 protected:
  PageLayoutTest() { Rebuild(); }

  // A fresh control tree, as the skin gives it.
  void Rebuild() {
    manager.AttachDialog(CDialogBuilder().CreateFromString(kPageLayoutSkin, nullptr, &manager));
  }

  CControlUI* Find(std::string_view name) { return manager.FindControl(name); }
  bool IsUntouched(std::string_view name) {
    const CControlUI* control = Find(name);
    return PosOf(control) == RECT{} && control->GetImages().empty() && control->IsVisible();
  }

  // Loads and applies the layout; the names it describes.
  Names Apply(const Json& layout) {
    CContainerInfo info;
    info.Load(layout);
    info.ApplyTo(manager);
    return info.GetControlNames();
  }

  CPaintManagerUI manager;
};

}  // namespace mousecfg::testing
