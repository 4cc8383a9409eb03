/*
 * Loads the home layout file under the current resource root and applies it. Each call uses a
 * fresh CContainerInfo, while names_ keeps growing across calls.
 */
#include "ui/layout/home_layout.h"

#include "ui/layout/container_info.h"
#include "ui/layout/layout_document.h"

namespace mousecfg {

std::vector<std::string> HomeLayout::LoadAndApply(CPaintManagerUI& manager) {
  CContainerInfo layout;
  if (const auto document = ReadLayoutDocument(folder_, resourceRoot_ + "/Home/Home.json"))
    layout.Load(*document);
  else
    boxes_.SystemMessageBox(manager.GetPaintWindow(), openErrorText_, "");
  layout.ApplyTo(manager);
  for (std::string& name : layout.GetControlNames()) names_.push_back(std::move(name));
  return names_;
}

}  // namespace mousecfg
