#pragma once
// One page layout text through the steps every page takes: parse, load, apply to a small fixed
// skin, list the names. Shared by the page layout fuzz target and the test that runs its seeds.
#include <cstdlib>
#include <string_view>

#include "platform/dui/dialog_builder.h"
#include "ui/layout/container_info.h"
#include "ui/layout/layout_document.h"

namespace mousecfg {

// A page with one control of each kind a layout describes, a selectable card with its children (a
// plain layout, which keeps no state images) and a card drawn as an option without children.
inline constexpr std::string_view kPageLayoutSkin =
    R"(<Window><Container name="page_container" bkimage="skin_bk.png">
  <Button name="btn" float="true"/>
  <Option name="opt" float="true"/>
  <Label name="lbl" float="true"/>
  <Combo name="cmb" float="true"/>
  <Slider name="sld" float="true"/>
  <VerticalLayout name="card" float="true">
    <Option name="switch"/><Label name="value"/><Label name="color"/>
  </VerticalLayout>
  <Option name="flatcard" float="true"/>
  <Button name="键_1" float="true"/>
</Container></Window>)";

inline void RunPageLayoutInput(std::string_view text) {
  const auto document = ParseLayoutText(text, "page layout input");
  if (!document) return;
  CContainerInfo layout;
  layout.Load(*document);
  CPaintManagerUI manager;
  manager.AttachDialog(CDialogBuilder().CreateFromString(kPageLayoutSkin, nullptr, &manager));
  layout.ApplyTo(manager);
  // Every described control is named, also those whose reading failed.
  if (layout.GetControlNames().size() != layout.GetAppliers().size()) std::abort();
}

}  // namespace mousecfg
