#pragma once
// One page layout description: the page container with its background and its three whole-page
// images, and one applier per described control, made by the entry's "type". Loaded from a parsed
// layout document, applied to the controls of one paint manager, asked for the control names, then
// dropped. Made and used on the UI thread by whoever reads a layout file.
#include <memory>
#include <string>
#include <vector>

#include "platform/dui/paint_manager.h"
#include "platform/fs/json_file.h"
#include "ui/layout/control_attributes.h"
#include "ui/layout/page_images.h"

namespace mousecfg {

class CContainerInfo {
 public:
  // Reads "Containerinfo" ("containname", "width", "height", "bkimage", "normalimage",
  // "overimage", "downimage", in this order) and then every element of "Controlinfo" (an array,
  // or an object whose values are taken in key order). A member that is missing or mistyped, or an
  // element that is neither an object nor null, ends the reading there (logged); what was read
  // stays. An element whose own reading fails is kept all the same.
  void Load(const Json& document);
  // Sets the container's "bkimage" and applies every described control. False (nothing applied,
  // logged) when the manager has no control named like the container.
  bool ApplyTo(CPaintManagerUI& manager) const;
  // Every described control's name in file order, also of controls the skin lacks.
  std::vector<std::string> GetControlNames() const;
  const std::vector<std::unique_ptr<CControlAttributes>>& GetAppliers() const { return appliers_; }

 private:
  bool LoadContainer(const Json& document);
  void LoadControls(const Json& document);

  std::string containerName_;
  int width_ = 0;
  int height_ = 0;
  std::string bkImage_;
  PageImages pages_;
  std::vector<std::unique_ptr<CControlAttributes>> appliers_;
};

}  // namespace mousecfg
