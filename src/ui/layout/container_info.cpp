/*
 * Builds a page layout from a parsed document and applies it to one paint manager. Load reads the
 * container members first and only then the control list. It makes one applier per entry through
 * MakeApplier, chosen by the entry's "type". ApplyTo later hands every applier the PageImages read
 * from the container. A page image name that holds a quote is logged once after loading, because
 * CutStateImage then gives nothing for any slot.
 */
#include "ui/layout/container_info.h"

#include "platform/debug/debug_output.h"
#include "ui/layout/button_attributes.h"
#include "ui/layout/combo_attributes.h"
#include "ui/layout/label_attributes.h"
#include "ui/layout/layout_reading.h"
#include "ui/layout/option_attributes.h"
#include "ui/layout/slider_attributes.h"
#include "ui/layout/ver_ex_auttributes.h"

namespace mousecfg {

namespace {

constexpr std::string_view kContainer = "\"Containerinfo\"";

template <class T>
std::unique_ptr<CControlAttributes> Make() {
  return std::make_unique<T>();
}

// Pairs an exact "type" text with the factory of its applier; the first match in kApplierKinds
// wins.
struct ApplierKind {
  std::string_view type;  // compared exactly
  std::unique_ptr<CControlAttributes> (*make)();
};
constexpr ApplierKind kApplierKinds[] = {
    {"option", Make<COptionAttributes>}, {"button", Make<CButtonAttributes>},
    {"optver", Make<VerExAuttributes>},  {"slider", Make<SliderAttributes>},
    {"label", Make<CLabelAttributes>},   {"combo", Make<CComboAttributes>},
};

std::unique_ptr<CControlAttributes> MakeApplier(const Json& entry) {
  if (entry.is_object()) {
    const auto type = entry.find("type");
    if (type != entry.end() && type->is_string()) {
      for (const ApplierKind& kind : kApplierKinds)
        if (type->get_ref<const std::string&>() == kind.type) return kind.make();
    }
  }
  // An entry that is no object, has no text "type" or names an unknown type still gets an option
  // applier, so every element gets one. Matching is case-sensitive, so {"type":"Button"} also
  // becomes an option.
  return Make<COptionAttributes>();
}

bool ReadText(const Json& object, std::string_view key, std::string& into) {
  auto text = ReadLayoutText(object, key, kContainer);
  if (text) into = std::move(*text);
  return text.has_value();
}

bool ReadSize(const Json& object, std::string_view key, int& into) {
  const auto size = ReadLayoutSize(object, key, kContainer);
  if (size) into = *size;
  return size.has_value();
}

}  // namespace

void CContainerInfo::Load(const Json& document) {
  // Controls are read only when every container member was read; the quote check runs either way.
  if (LoadContainer(document)) LoadControls(document);
  if (pages_.HasQuotedName())
    LogLayoutProblem(kContainer, "a page image name holds ', so no state images are cut from the page");
}

bool CContainerInfo::LoadContainer(const Json& document) {
  const auto info = document.is_object() ? document.find("Containerinfo") : document.end();
  if (info == document.end() || !info->is_object()) {
    LogLayoutProblem("document", "\"Containerinfo\" is missing or no object");
    return false;
  }
  // The && chain stops at the first unreadable member and leaves the later members at their
  // defaults. For example, a missing "bkimage" leaves all three page images empty, so no state
  // images are cut later.
  return ReadText(*info, "containname", containerName_) && ReadSize(*info, "width", width_) &&
         ReadSize(*info, "height", height_) && ReadText(*info, "bkimage", bkImage_) &&
         ReadText(*info, "normalimage", pages_.normal) && ReadText(*info, "overimage", pages_.hover) &&
         ReadText(*info, "downimage", pages_.pressed);
}

void CContainerInfo::LoadControls(const Json& document) {
  const auto list = document.find("Controlinfo");
  if (list == document.end() || !(list->is_array() || list->is_object())) {
    LogLayoutProblem("document", "\"Controlinfo\" is missing or no list");
    return;
  }
  // An object's values are walked like an array's. A null element passes the check, but its Load
  // fails at "ctrlname", so it stays nameless and is still appended.
  for (const Json& entry : *list) {
    // The first element of any other kind stops the loop; the appliers read before it are kept.
    if (!entry.is_object() && !entry.is_null()) {
      LogLayoutProblem("\"Controlinfo\"", "an element is no object");
      return;
    }
    auto applier = MakeApplier(entry);
    applier->Load(entry);
    appliers_.push_back(std::move(applier));
  }
}

bool CContainerInfo::ApplyTo(CPaintManagerUI& manager) const {
  CControlUI* container = manager.FindControl(containerName_);
  if (!container) {
    DebugOutput("page layout: no control \"" + containerName_ + "\" to take the layout's background");
    return false;
  }
  container->SetAttribute("bkimage", bkImage_);
  // A control missing from the skin makes its applier return false; that result is ignored, so the
  // remaining appliers still run.
  for (const auto& applier : appliers_) applier->Apply(manager, pages_);
  return true;
}

std::vector<std::string> CContainerInfo::GetControlNames() const {
  std::vector<std::string> names;
  names.reserve(appliers_.size());
  for (const auto& applier : appliers_) names.push_back(applier->GetName());
  return names;
}

}  // namespace mousecfg
