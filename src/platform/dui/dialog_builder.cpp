/*
 * Builds a control tree from skin XML, and re-applies a skin to a tree that is already built.
 * Create and CreateFromString parse the text in place, hand fonts, default attribute lists and the
 * window's size and caption to the paint manager, then walk the elements. Each control is made
 * through the builtin table or the callback and gets its defaults first, then the element's own
 * attributes. Include elements load further skin files recursively under a depth limit, while a
 * step budget shared by the whole build caps both controls and repetitions. ReParse walks a skin
 * the same way, but only finds existing controls, by name or position, and applies the attributes
 * to them.
 */
#include "platform/dui/dialog_builder.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <utility>

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

constexpr int kMaxIncludeDepth = 16;  // an include cycle stops here
// Controls made (or, for ReParse, elements applied) plus include repetitions in one build: a real
// window has a few hundred; a count such as 2147483647 must not build for hours.
constexpr int kMaxBuildSteps = 10000;

bool IsTag(const pugi::xml_node& node, std::string_view name) { return EqualsIgnoreCase(node.name(), name); }

// Elements never made into controls; of these, ApplyResources reads only Font and Default.
bool IsResourceTag(std::string_view tag) {
  return EqualsIgnoreCase(tag, "Font") || EqualsIgnoreCase(tag, "Default") ||
         EqualsIgnoreCase(tag, "Image") || EqualsIgnoreCase(tag, "Style");
}

// The values of the named attributes (the first of each, in any case) in one pass over the
// element; empty for those it lacks.
template <size_t N>
std::array<std::string_view, N> Attributes(const pugi::xml_node& node,
                                           const std::array<std::string_view, N>& names) {
  std::array<std::string_view, N> values{};
  std::array<bool, N> found{};
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view name = a.name();
    for (size_t i = 0; i < N; ++i) {
      // The first attribute matching each name wins, so a later duplicate in another case is
      // ignored; the break lets one attribute fill at most one name.
      if (!found[i] && EqualsIgnoreCase(name, names[i])) {
        values[i] = a.value();
        found[i] = true;
        break;
      }
    }
  }
  return values;
}

std::string_view Attribute(const pugi::xml_node& node, std::string_view name) {
  return Attributes<1>(node, {name})[0];
}

// A parsed skin file; the document points into the bytes it was parsed from, which the built
// controls go on sharing.
struct SkinDocument {
  SharedText bytes;
  pugi::xml_document doc;
};

bool ParseSkin(std::string xml, SkinDocument& skin, std::string& error) {
  const size_t size = xml.size();
  // load_buffer_inplace writes into the buffer and keeps pointers into it, so the document's names
  // and values live only as long as skin.bytes. The size is read before the move because xml no
  // longer holds the text afterwards.
  skin.bytes = SharedText::Taking(std::move(xml));
  const pugi::xml_parse_result result = skin.doc.load_buffer_inplace(
      skin.bytes.UnsharedBytes(), size, pugi::parse_default, pugi::encoding_auto);
  if (result) return true;
  error = std::string("XML error at offset ") + std::to_string(result.offset) + ": " + result.description();
  return false;
}

bool LoadSkin(std::string_view skinFile, SkinDocument& skin, std::string& error) {
  // The name as written first: the search that ignores case reads folders, and is needed only
  // when no file has that exact name. A folder or a device is no skin (and has no size to read by).
  std::filesystem::path path = CPaintManagerUI::ExactResource(skinFile);
  // ReadRegularFile gives nothing for a missing file, a folder or a device. On failure the
  // resolved path is tried, and the error names that path.
  std::optional<std::string> bytes = ReadRegularFile(path);
  if (!bytes) {
    path = CPaintManagerUI::ResolveResource(skinFile);
    bytes = ReadRegularFile(path);
  }
  if (!bytes) {
    error = "cannot read " + path.string();
    return false;
  }
  return ParseSkin(std::move(*bytes), skin, error);
}

void ApplyAttributes(CControlUI& control, const pugi::xml_node& node) {
  // Goes attribute by attribute in document order, with names looked up again each time; only
  // ReParse uses this.
  for (const pugi::xml_attribute& a : node.attributes()) control.SetAttribute(a.name(), a.value());
}

// An element's attributes with their names looked up, in order, and the set of ids they give.
void ResolveOwnAttributes(const pugi::xml_node& node, OwnAttributeList& own, AttrSet& given) {
  // Clears both outputs, because the caller reuses ownAttributes_ for every element.
  own.clear();
  given.reset();
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const Attr id = AttributeIdOf(a.name());
    // Names no control knows are left out of both the list and the set.
    if (id == Attr::Unknown) continue;
    own.emplace_back(id, a.value());
    given.set(static_cast<size_t>(id));
  }
}

}  // namespace

CControlUI* CDialogBuilder::Create(std::string_view skinFile, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
  SkinDocument skin;
  error_.clear();
  // Each build starts with a fresh budget, error and tag cache. The callback and manager are set
  // only after the skin loads, so a failed load returns null with error_ set and leaves the
  // previous ones in place.
  stepsLeft_ = kMaxBuildSteps;
  ForgetTagMeanings();
  if (!LoadSkin(skinFile, skin, error_)) return nullptr;
  callback_ = callback;
  manager_ = manager;
  // Controls keep what they need of the skin by sharing skin.bytes, so the parsed document can go
  // away once this returns.
  return Build(skin.doc.document_element(), parent, skin.bytes);
}

CControlUI* CDialogBuilder::CreateFromString(std::string_view xml, IDialogBuilderCallback* callback,
                                             CPaintManagerUI* manager, CControlUI* parent) {
  SkinDocument skin;
  error_.clear();
  stepsLeft_ = kMaxBuildSteps;
  ForgetTagMeanings();
  if (!ParseSkin(std::string(xml), skin, error_)) return nullptr;
  callback_ = callback;
  manager_ = manager;
  return Build(skin.doc.document_element(), parent, skin.bytes);
}

void CDialogBuilder::ApplyResources(const pugi::xml_node& root, const SharedText& source) {
  // Does nothing without a manager, and scans only the root's direct children.
  if (!manager_) return;
  for (const pugi::xml_node& node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    if (IsTag(node, "Font")) {
      const auto [name, size, bold, underline, italic, id, isDefault] =
          Attributes<7>(node, {"name", "size", "bold", "underline", "italic", "id", "default"});
      TFontInfo font;
      font.name = name;
      // An absent size keeps TFontInfo's default; an absent id is passed as -1.
      if (!size.empty()) font.size = ParseIntAttribute(size);
      font.bold = ParseBoolAttribute(bold);
      font.underline = ParseBoolAttribute(underline);
      font.italic = ParseBoolAttribute(italic);
      manager_->AddFont(id.empty() ? -1 : ParseIntAttribute(id), font, ParseBoolAttribute(isDefault));
    } else if (IsTag(node, "Default")) {
      const auto [name, value] = Attributes<2>(node, {"name", "value"});
      if (!name.empty()) manager_->AddDefaultAttributeList(name, source.Share(value));
      // Cached tag meanings hold defaults that were looked up before this list arrived, so the
      // cache is dropped and the next lookup sees the new list.
      ForgetTagMeanings();
    }
  }
  // Size and caption are read only when the root element is a Window.
  if (IsTag(root, "Window")) {
    for (const pugi::xml_attribute& a : root.attributes()) {
      if (EqualsIgnoreCase(a.name(), "size"))
        manager_->SetInitSize(ParseSizeAttribute(a.value()));
      else if (EqualsIgnoreCase(a.name(), "caption"))
        manager_->SetCaptionRect(ParseRectAttribute(a.value()));
    }
  }
}

CControlUI* CDialogBuilder::Build(const pugi::xml_node& root, CControlUI* parent, const SharedText& source) {
  ApplyResources(root, source);
  // An Include's nested Build points source_ at its own file's bytes; restoring it lets the outer
  // walk go on with the outer ones.
  const SharedText* outer = std::exchange(source_, &source);
  CControlUI* first = ParseChildren(root, parent);
  source_ = outer;
  return first;
}

CControlUI* CDialogBuilder::ParseChildren(const pugi::xml_node& node, CControlUI* parent) {
  CControlUI* first = nullptr;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view tag = child.name();
    const TagMeaning meaning = MeaningOf(tag);
    // Resource elements were read by ApplyResources and are skipped here with their subtrees.
    if (meaning.kind == TagMeaning::Kind::Resource) continue;
    if (meaning.kind == TagMeaning::Kind::Include) {
      CControlUI* included = Include(child, parent);
      // Under a parent, the nested build has already added the included controls. At top level
      // only the first control anywhere is kept.
      if (!parent && included) {
        if (first)
          delete included;
        else
          first = included;
      }
      continue;
    }
    // Once the budget is spent this level stops; outer levels find it still at zero and stop at
    // their next control.
    if (!TakeBuildStep()) break;
    CControlUI* control = meaning.make ? meaning.make() : nullptr;
    // The builtin maker wins, and the callback is asked only for tags the table lacks.
    if (!control && callback_) control = callback_->CreateControl(tag);
    if (!control) continue;  // unknown tag: skipped with its subtree
    if (parent) {
      if (!parent->Add(control)) {
        delete control;  // the parent takes no children
        continue;
      }
    } else if (first) {
      delete control;  // only one top-level control is returned; more would be lost
      continue;
    } else {
      // The single top-level control has no parent, so it is attached to the manager directly,
      // before its attributes and children.
      control->SetManager(manager_, nullptr, false);
    }
    AttrSet given;
    ResolveOwnAttributes(child, ownAttributes_, given);
    // Defaults go first, leaving out the plain values the element gives again, so that the
    // element's own values, applied next, take effect.
    if (meaning.defaults) control->ApplyAttributes(*meaning.defaults, given);
    control->ApplyAttributes(ownAttributes_, *source_);
    // Recursion follows the XML nesting, and every level draws on the same step budget.
    ParseChildren(child, control);
    if (!first) first = control;
  }
  return first;
}

CControlUI* CDialogBuilder::Include(const pugi::xml_node& node, CControlUI* parent) {
  const std::string_view source = Attribute(node, "source");
  // An Include without a source, or 16 levels deep (a file that includes itself, say), gives null.
  if (source.empty() || depth_ >= kMaxIncludeDepth) return nullptr;
  const std::string_view countText = Attribute(node, "count");
  // A count of 0 or below builds nothing. A count of 3 builds the file three times, and each
  // repetition takes a step besides its controls.
  const int count = countText.empty() ? 1 : ParseIntAttribute(countText);
  SkinDocument skin;
  std::string error;
  // The load error goes into a local string, so error_ is left untouched and the build carries on.
  if (!LoadSkin(source, skin, error)) return nullptr;  // a missing include is skipped
  ++depth_;
  CControlUI* first = nullptr;
  for (int i = 0; i < count && TakeBuildStep(); ++i) {
    CControlUI* built = Build(skin.doc.document_element(), parent, skin.bytes);
    if (!parent && built && first)
      delete built;  // without a parent only one control is kept
    else if (!first)
      first = built;
  }
  --depth_;
  return first;
}

bool CDialogBuilder::ReParse(std::string_view skinFile, CPaintManagerUI* manager,
                             IDialogBuilderCallback* callback) {
  SkinDocument skin;
  error_.clear();
  stepsLeft_ = kMaxBuildSteps;
  // A null manager fails like a missing skin, but error_ stays empty in that case.
  if (!manager || !LoadSkin(skinFile, skin, error_)) return false;
  callback_ = callback;
  manager_ = manager;
  ApplyResources(skin.doc.document_element(), skin.bytes);
  int index = 0;
  ReParseChildren(skin.doc.document_element(), nullptr, index);
  // One layout request after all the attributes are applied.
  manager->NeedUpdate();
  return true;
}

// index counts the elements that made a control at this level; each child level starts its own
// count from 0.
void CDialogBuilder::ReParseChildren(const pugi::xml_node& node, CControlUI* parent, int& index) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element || IsResourceTag(child.name())) continue;
    if (IsTag(child, "Include")) {
      const std::string_view source = Attribute(child, "source");
      const std::string_view countText = Attribute(child, "count");
      const int count = countText.empty() ? 1 : ParseIntAttribute(countText);
      SkinDocument skin;
      std::string error;
      if (depth_ < kMaxIncludeDepth && !source.empty() && LoadSkin(source, skin, error)) {
        ++depth_;
        for (int i = 0; i < count && TakeBuildStep(); ++i)
          ReParseChildren(skin.doc.document_element(), parent, index);
        --depth_;
      }
      continue;
    }
    if (!TakeBuildStep()) return;
    // What the build made of this tag, if anything; a tag nobody makes has no place.
    std::unique_ptr<CControlUI> made(CreateBuiltinControl(child.name()));
    if (!made && callback_) made.reset(callback_->CreateControl(child.name()));
    if (!made) continue;
    const std::string_view name = Attribute(child, "name");
    CControlUI* target = nullptr;
    // A named element is looked for anywhere under the manager. An unnamed one matches only the
    // parent's child at the same position, and only if the class strings agree.
    if (!name.empty()) {
      target = manager_->FindControl(name);
    } else if (parent) {
      CControlUI* candidate = parent->ChildAt(index);
      if (candidate && candidate->GetClass() == made->GetClass()) target = candidate;
    }
    // Advances even when nothing matched, so positions keep following the skin's element order.
    ++index;
    int childIndex = 0;
    if (target) ApplyAttributes(*target, child);
    // Children are walked even with no target; then only their named descendants can match.
    ReParseChildren(child, target, childIndex);
  }
}

CDialogBuilder::TagMeaning CDialogBuilder::MeaningOf(std::string_view tag) {
  // Hits need the exact spelling, so "Button" and "button" take two entries that resolve alike.
  for (const auto& [spelling, known] : tags_)
    if (spelling == tag) return known;
  TagMeaning meaning;
  if (IsResourceTag(tag)) {
    meaning.kind = TagMeaning::Kind::Resource;
  } else if (EqualsIgnoreCase(tag, "Include")) {
    meaning.kind = TagMeaning::Kind::Include;
  } else {
    meaning.make = BuiltinControlMaker(tag);
    // Defaults are fetched once per spelling; without a manager the meaning has none.
    if (manager_) meaning.defaults = manager_->DefaultAttributes(tag);
  }
  tags_.emplace_back(tag, meaning);
  return meaning;
}

bool CDialogBuilder::TakeBuildStep() {
  // Up to 10000 steps per build. After that every call returns false, and only the first records
  // the error; a message already in error_ is kept.
  if (stepsLeft_ > 0) {
    --stepsLeft_;
    return true;
  }
  if (error_.empty())
    error_ = "the skin builds more than " + std::to_string(kMaxBuildSteps) + " controls; the rest is skipped";
  return false;
}

}  // namespace mousecfg
