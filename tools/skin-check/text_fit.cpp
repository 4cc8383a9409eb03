#include "text_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "image_colour.h"
#include "list_file.h"
#include "platform/dui/button.h"
#include "platform/dui/container.h"
#include "platform/dui/fonts.h"
#include "platform/dui/label.h"
#include "platform/dui/layouts.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/renderer.h"
#include "platform/dui/resource_manager.h"
#include "platform/text/text.h"

namespace skin_check {

using mousecfg::CControlUI;
using mousecfg::CLabelUI;
using mousecfg::DWORD;

namespace {

constexpr double kMinContrast = 4.5;
constexpr unsigned long kUnsetTextColor = 0xFF000000;  // what a label without a colour draws in

double Luminance(unsigned long argb) {
  const auto channel = [](unsigned long value) {
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

// The colour the image shows laid on base; the image alone when it is opaque, nothing known when
// it is not and nothing lies under it. An image that does not lie behind the text leaves base.
std::optional<unsigned long> Over(std::string_view image, std::optional<unsigned long> base) {
  const std::optional<unsigned long> colour = image.empty() ? std::nullopt : DominantColour(image);
  if (!colour) return base;
  if ((*colour >> 24) == 0xFF) return colour;
  if (!base) return std::nullopt;
  return Composite(*colour, *base);
}

// What an ancestor shows behind its children: its colour (or what is behind it) and its image.
std::optional<unsigned long> Behind(const CControlUI* control) {
  if (!control) return std::nullopt;
  const std::optional<unsigned long> base = mousecfg::IsDrawnColor(control->GetBkColor())
                                                ? std::optional<unsigned long>(control->GetBkColor())
                                                : Behind(control->GetParent());
  return Over(control->GetBkImage(), base);
}

// The colour behind the control's own state image: its background (the selected one when it is a
// selected option with one), else what its ancestors show.
std::optional<unsigned long> BaseOf(const CControlUI& control, bool selected) {
  unsigned long own = control.GetBkColor();
  if (const auto* option = dynamic_cast<const mousecfg::COptionUI*>(&control))
    if (selected && mousecfg::IsDrawnColor(option->GetSelectedBkColor())) own = option->GetSelectedBkColor();
  const std::optional<unsigned long> base =
      mousecfg::IsDrawnColor(own) ? std::optional<unsigned long>(own) : Behind(control.GetParent());
  return Over(control.GetBkImage(), base);
}

// One look the control can take: the colour its text is drawn in and the colour behind it.
struct Look {
  unsigned long text;
  std::optional<unsigned long> behind;
};

std::string_view FirstSet(std::initializer_list<std::string_view> images) {
  for (const std::string_view image : images)
    if (!image.empty()) return image;
  return *(images.end() - 1);
}

unsigned long FirstDrawn(std::initializer_list<DWORD> colours) {
  for (const DWORD colour : colours)
    if (mousecfg::IsDrawnColor(colour)) return colour;
  return kUnsetTextColor;
}

// The looks a button shows: at rest, under the pointer and held down, each with its state image
// (the normal one where the state has none) and text colour; selected too when it is an option,
// whether or not it is selected now (the user may choose it). A label has its one look.
std::vector<Look> LooksOf(const CLabelUI& label) {
  const auto* button = dynamic_cast<const mousecfg::CButtonUI*>(&label);
  if (!button) return {{FirstDrawn({label.GetTextColor()}), BaseOf(label, false)}};
  const std::string_view normal = button->GetNormalImage();
  const DWORD text = label.GetTextColor();
  const DWORD hot = FirstDrawn({button->GetHotTextColor(), text});
  const DWORD pushed = FirstDrawn({button->GetPushedTextColor(), button->GetHotTextColor(), text});
  const std::optional<unsigned long> base = BaseOf(label, false);
  std::vector<Look> looks{{FirstDrawn({text}), Over(normal, base)},
                          {hot, Over(FirstSet({button->GetHotImage(), normal}), base)},
                          {pushed, Over(FirstSet({button->GetPushedImage(), normal}), base)}};
  const auto* option = dynamic_cast<const mousecfg::COptionUI*>(&label);
  if (!option) return looks;
  const DWORD chosen = option->GetSelectedTextColor();
  const std::string_view selected = option->GetSelectedImage();
  const std::optional<unsigned long> selectedBase = BaseOf(label, true);
  looks.push_back({FirstDrawn({chosen, text}), Over(FirstSet({selected, normal}), selectedBase)});
  looks.push_back({FirstDrawn({chosen, hot}),
                   Over(FirstSet({option->GetSelectedHotImage(), selected, button->GetHotImage(), normal}),
                        selectedBase)});
  looks.push_back({FirstDrawn({chosen, pushed}),
                   Over(FirstSet({option->GetSelectedPushedImage(), option->GetSelectedHotImage(), selected,
                                  button->GetPushedImage(), normal}),
                        selectedBase)});
  return looks;
}

// The lines a wrapped text takes at the width, breaking between words; 0 when a word alone is
// wider than the width.
int WrappedLines(const mousecfg::TFontInfo& font, const std::string& text, int width) {
  std::istringstream words(text);
  std::string word, line;
  int lines = 1;
  while (words >> word) {
    if (mousecfg::MeasureTextWidth(font, word) > width) return 0;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (mousecfg::MeasureTextWidth(font, longer) <= width) {
      line = longer;
    } else {
      ++lines;
      line = word;
    }
  }
  return lines;
}

// The part of the control its ancestors leave in sight: a container clips the children it lays
// out to its inset, a floating child to itself.
mousecfg::RECT ShownRect(const CControlUI& control) {
  mousecfg::RECT shown = control.GetPos();
  const CControlUI* child = &control;
  for (const CControlUI* c = control.GetParent(); c; child = c, c = c->GetParent()) {
    mousecfg::RECT outer = c->GetPos();
    if (const auto* container = dynamic_cast<const mousecfg::CContainerUI*>(c);
        container && !child->IsFloat()) {
      const mousecfg::RECT& inset = container->GetInset();
      outer = {outer.left + inset.left, outer.top + inset.top, outer.right - inset.right,
               outer.bottom - inset.bottom};
    }
    shown = {std::max(shown.left, outer.left), std::max(shown.top, outer.top),
             std::min(shown.right, outer.right), std::min(shown.bottom, outer.bottom)};
  }
  shown.right = std::max(shown.right, shown.left);
  shown.bottom = std::max(shown.bottom, shown.top);
  return shown;
}

std::string Described(const CControlUI& control) {
  return control.GetName().empty() ? "\"" + control.GetText() + "\"" : std::string(control.GetName());
}

class Checker {
 public:
  Checker(const std::string& skin, mousecfg::CPaintManagerUI& manager, const RuntimeTexts& runtimeTexts)
      : skin_(skin), manager_(manager), runtimeTexts_(runtimeTexts) {}

  // Checks the subtree as it is laid out now.
  void CheckShown(CControlUI& top) {
    // Texts that depend on the page shown (the main window's language tables) are asked again.
    mousecfg::CResourceManager::GetInstance().ReloadText();
    manager_.NeedUpdate();
    manager_.EnsureLayout();
    Walk(top, [&](CControlUI& c) {
      if (auto* combo = dynamic_cast<mousecfg::CComboUI*>(&c); combo && c.IsVisible()) CheckDropList(*combo);
      auto* label = dynamic_cast<CLabelUI*>(&c);
      if (!label || !c.IsVisible()) return;
      const auto runtime = runtimeTexts_.find(std::string(c.GetName()));
      if (runtime == runtimeTexts_.end()) {
        CheckLabel(*label);
        return;
      }
      const std::string kept = label->GetRawText();
      for (const std::string& text : runtime->second) {
        label->SetText(text);
        CheckLabel(*label);
      }
      label->SetText(kept);
    });
  }

  std::vector<std::string> Faults() const { return {faults_.begin(), faults_.end()}; }

  // Every control below top, parents first; the items of drop lists are not laid out in the
  // window and are skipped.
  static void Walk(CControlUI& top, const std::function<void(CControlUI&)>& visit) {
    visit(top);
    if (dynamic_cast<mousecfg::CComboUI*>(&top)) return;
    for (int i = 0; i < top.ChildCount(); ++i) Walk(*top.ChildAt(i), visit);
  }

 private:
  void CheckLabel(CLabelUI& label) {
    const std::string text = label.GetText();
    if (Trim(text).empty()) return;
    const mousecfg::TFontInfo& font = *manager_.GetFontInfo(label.GetFont());
    const mousecfg::RECT shown = ShownRect(label);
    const mousecfg::RECT& pad = label.GetTextPadding();
    const int width = shown.right - shown.left;
    const int height = shown.bottom - shown.top;
    const int lineHeight = mousecfg::FontLineHeight(font);
    if (label.GetTextStyle() & mousecfg::DT_WORDBREAK) {
      const int room = width - pad.left - pad.right;
      const int lines = WrappedLines(font, text, room);
      if (lines == 0)
        Clipped(label, mousecfg::MeasureTextWidth(font, text) + pad.left + pad.right, width);
      else if (lines * lineHeight + pad.top + pad.bottom > height)
        Clipped(label, lines * lineHeight + pad.top + pad.bottom, height);
    } else {
      const int needed = mousecfg::MeasureTextWidth(font, text) + pad.left + pad.right;
      if (needed > width)
        Clipped(label, needed, width);
      else if (lineHeight + pad.top + pad.bottom > height)
        Clipped(label, lineHeight + pad.top + pad.bottom, height);
    }
    for (const Look& look : LooksOf(label))
      if (look.behind) Faint(label, look.text, *look.behind);
  }

  // The chosen item in the box, and every item in the open list, which is as wide as the box.
  void CheckDropList(mousecfg::CComboUI& combo) {
    const mousecfg::TFontInfo& font = *manager_.GetDefaultFontInfo();
    const mousecfg::RECT shown = ShownRect(combo);
    const int width = shown.right - shown.left;
    const mousecfg::RECT& pad = combo.GetTextPadding();
    const int needed = mousecfg::MeasureTextWidth(font, combo.GetText()) + pad.left + pad.right;
    if (!combo.GetText().empty() && needed > width) Clipped(combo, needed, width);
    const unsigned long boxText = FirstDrawn({combo.GetTextColor()});
    const std::optional<unsigned long> base = BaseOf(combo, false);
    const std::string_view normal = combo.GetImage("normalimage");
    for (const std::string_view image : {normal, combo.GetImage("hotimage"), combo.GetImage("pushedimage")})
      if (const std::optional<unsigned long> behind = Over(FirstSet({image, normal}), base))
        Faint(combo, boxText, *behind);
    for (int i = 0; i < combo.ChildCount(); ++i) {
      auto* item = dynamic_cast<CLabelUI*>(combo.ChildAt(i));
      if (!item || item->GetText().empty()) continue;
      const mousecfg::RECT& itemPad = item->GetTextPadding();
      const int itemNeeds =
          mousecfg::MeasureTextWidth(*manager_.GetFontInfo(item->GetFont()), item->GetText()) + itemPad.left +
          itemPad.right;
      if (itemNeeds > width) Clipped(*item, itemNeeds, width);
    }
  }

  void Faint(const CControlUI& control, unsigned long color, unsigned long background) {
    const double ratio = ContrastRatio(color, background);
    if (ratio >= kMinContrast) return;
    std::ostringstream line;
    line.precision(2);
    line << std::fixed << "contrast " << skin_ << ' ' << Described(control) << ": " << ratio << ":1";
    faults_.insert(line.str());
  }

  void Clipped(const CControlUI& control, int needed, int has) {
    faults_.insert("clipped " + skin_ + ' ' + Described(control) + ": needs " + std::to_string(needed) +
                   " px, has " + std::to_string(has) + " px");
  }

  static std::string Trim(const std::string& text) { return mousecfg::Trim(text); }

  std::string skin_;
  mousecfg::CPaintManagerUI& manager_;
  const RuntimeTexts& runtimeTexts_;
  std::set<std::string> faults_;
};

// The size a window without a size of its own is shown at: its root's width, and its height or
// the sum of its rows (a menu); no width gives nothing to check at.
mousecfg::SIZE ShownSize(mousecfg::CPaintManagerUI& manager) {
  const mousecfg::SIZE init = manager.GetInitSize();
  if (init.cx > 0 && init.cy > 0) return init;
  CControlUI* root = manager.GetRoot();
  mousecfg::SIZE size{root->GetFixedWidth(), root->GetFixedHeight()};
  if (size.cy == 0)
    for (int i = 0; i < root->ChildCount(); ++i) size.cy += root->ChildAt(i)->GetFixedHeight();
  if (const auto* container = dynamic_cast<mousecfg::CContainerUI*>(root))
    size.cy += container->GetInset().top + container->GetInset().bottom;
  return size;
}

}  // namespace

double ContrastRatio(unsigned long a, unsigned long b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<RuntimeTexts> ReadRuntimeTexts(const std::string& listFile, std::string* error) {
  const std::optional<ListLines> lines = ReadListLines(listFile, error);
  if (!lines) return std::nullopt;
  RuntimeTexts texts;
  for (const auto& [lineNumber, line] : *lines) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) {
      *error = listFile + ":" + std::to_string(lineNumber) + ": expected \"NAME TEXT\"";
      return std::nullopt;
    }
    texts[line.substr(0, blank)].push_back(mousecfg::Trim(line.substr(blank + 1)));
  }
  return texts;
}

std::vector<std::string> TextFitFaults(const std::string& skin, mousecfg::CPaintManagerUI& manager,
                                       const RuntimeTexts& runtimeTexts) {
  CControlUI* root = manager.GetRoot();
  if (!root) return {};
  const mousecfg::SIZE size = ShownSize(manager);
  if (size.cx <= 0 || size.cy <= 0) return {};  // a row or node: sized by the list that holds it
  manager.SetInitSize(size);
  Checker checker(skin, manager, runtimeTexts);
  checker.CheckShown(*root);

  std::vector<mousecfg::CTabLayoutUI*> tabs;
  std::vector<CControlUI*> hidden;
  Checker::Walk(*root, [&](CControlUI& c) {
    if (auto* tab = dynamic_cast<mousecfg::CTabLayoutUI*>(&c)) tabs.push_back(tab);
    if (!c.IsOwnVisible()) hidden.push_back(&c);
  });
  for (mousecfg::CTabLayoutUI* tab : tabs) {
    const int shown = tab->GetCurSel();
    for (int page = 0; page < tab->ChildCount(); ++page) {
      if (page == shown) continue;
      tab->SelectItem(page, false);
      checker.CheckShown(*tab);
    }
    tab->SelectItem(shown, false);
  }
  for (CControlUI* control : hidden) {
    control->SetVisible(true);
    checker.CheckShown(*control);
    control->SetVisible(false);
  }
  return checker.Faults();
}

}  // namespace skin_check
