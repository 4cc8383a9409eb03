#pragma once
// The macro page's bench: the main window's bench (a temporary program folder holding the shipped
// resource tree and skin, the simulated mouse on the cable, the loop on a manual clock) with a small
// macro document of its own, scripted file dialogs and message boxes, and a random source a test
// can make fail. The main window is the program's own, made and started as the program does; Start
// then shows the macro page. The user is played by the UI driver and by mouse messages at the
// tree's rows. The step popup is a stand-in that notes what it was opened with.
#include <gtest/gtest.h>

#include "app/main_window_fixture.h"
#include "macro/document/macro_json.h"
#include "macro/macro_test_support.h"
#include "pages/macro/macro_page.h"
#include "platform/dui/edit.h"
#include "platform/dui/menu.h"
#include "platform/dui/option.h"
#include "platform/dui/ui_driver.h"
#include "ui/main_window_messages.h"

namespace mousecfg {

// A key pressed and released as the program's key path sees it.
constexpr KeyEvent Down(UINT vk, UINT scan, bool extended = false) {
  return {WM_KEYDOWN, vk, scan, extended};
}
constexpr KeyEvent Up(UINT vk, UINT scan, bool extended = false) { return {WM_KEYUP, vk, scan, extended}; }

// A macro of the bench's document: its name, loop byte, repeat count, key steps (HID usages, each
// a press and a release 50 ms apart) and the keys bound to it by device.
struct BenchMacro {
  std::u16string name;
  uint8_t loopByte = 0;
  uint16_t repeat = 1;
  std::vector<uint8_t> keys;
  MacroBindings bindings;
};
struct BenchGroup {
  std::u16string name;
  std::vector<BenchMacro> macros;
};

inline MacroItem BenchMacroItem(const BenchMacro& macro, int number) {
  MacroItem item;
  item.guid = "00000000-0000-0000-0000-" + std::string(12 - std::to_string(number).size(), '0') +
              std::to_string(number);
  item.name = macro.name;
  item.body.rptType = macro.loopByte;
  item.body.macRpt = macro.repeat;
  int position = 0;
  for (uint8_t key : macro.keys) {
    InsertRecordStep(item.body, position++, {key, MacroStepState::KeyDown, 50});
    InsertRecordStep(item.body, position++, {key, MacroStepState::KeyUp, 50});
  }
  for (const auto& [device, keys] : macro.bindings) item.boundKeyCount += static_cast<int32_t>(keys.size());
  item.bindings = macro.bindings;
  return item;
}

// The document of groups as the program writes it.
inline Json BenchDocument(const std::vector<BenchGroup>& groups) {
  Json document = {{"MacroGrpInfo", Json::array()}};
  int number = 0;
  for (const BenchGroup& group : groups) {
    Json groupJson = {{"GrpGuid", "10000000-0000-0000-0000-00000000000" + std::to_string(number++ % 10)},
                      {"GrpName", UnitArrayJson(group.name)},
                      {"MacroInfo", Json::array()}};
    for (const BenchMacro& macro : group.macros) {
      const MacroItem item = BenchMacroItem(macro, number++);
      Json macroJson = MacroObjectJson(item);
      if (!item.bindings.empty()) {
        Json devices = Json::array();
        for (const auto& [device, keys] : item.bindings) {
          Json data = Json::array();
          for (const KeyBinding& key : keys)
            data.push_back({{"Config", key.config}, {"KeyName", key.keyName}});
          devices.push_back({{"BindDeviceName", UnitArrayJson(device)}, {"BindKeysData", data}});
        }
        macroJson["BindKeysInfo"] = devices;
      }
      groupJson["MacroInfo"].push_back(macroJson);
    }
    document["MacroGrpInfo"].push_back(groupJson);
  }
  return document;
}

// Games: Jump (a, b), Bound (c; bound to two keys of one mouse and one of another, neither the
// connected one), Fire (loop byte 3, repeat 7). Office: Copy (d).
inline std::vector<BenchGroup> SampleGroups() {
  MacroBindings bound = {{u"Other mouse", {{"MouseProfile1", "Left"}, {"MouseProfile2", "Right"}}},
                         {u"Third mouse", {{"MouseProfile1", "Middle"}}}};
  return {{u"Games", {{u"Jump", 0, 1, {4, 5}}, {u"Bound", 0, 1, {6}, bound}, {u"Fire", 3, 7, {7}}}},
          {u"Office", {{u"Copy", 0, 1, {8}}}}};
}

class MacroPageBench {
 public:
  MacroPageBench() {
    WriteDocument(BenchDocument(SampleGroups()));
    app.PlugCable();
  }
  ~MacroPageBench() {
    if (app.window) app.Settle();
  }
  MacroPageBench(const MacroPageBench&) = delete;
  MacroPageBench& operator=(const MacroPageBench&) = delete;

  fs::path Program() const { return app.Program(); }
  fs::path DocumentPath() const { return ProgramFolder(Program()).Resolve(kMacroDocumentPath); }
  fs::path LayoutPath(std::string_view skin = "res_black") const {
    return Program() / "res" / skin / "MacroVanta/Macro.json";
  }
  void WriteDocument(const Json& document) const {
    fs::create_directories(DocumentPath().parent_path());
    ASSERT_TRUE(AtomicWriteFile(DocumentPath(), DumpJson(document)));
  }
  Json Document() const { return Json::parse(*ReadWholeFile(DocumentPath())); }
  // The saved document's group names, and one group's macro names, in order.
  std::vector<std::u16string> SavedGroupNames() const {
    const Json document = Document();
    std::vector<std::u16string> names;
    for (const Json& group : document.at("MacroGrpInfo")) names.push_back(ReadUnitArray(group.at("GrpName")));
    return names;
  }
  std::vector<std::u16string> SavedMacroNames(int group) const {
    const Json document = Document();
    std::vector<std::u16string> names;
    const Json& macros = document.at("MacroGrpInfo").at(group).at("MacroInfo");
    if (macros.is_array())
      for (const Json& macro : macros) names.push_back(ReadUnitArray(macro.at("MacroName")));
    return names;
  }

  // Starts the program's main window and shows the macro page.
  void Start() {
    MainWindowSetup setup = app.Setup(boxes);
    setup.random = &random;
    app.window = std::make_unique<COrvMainWnd>(std::move(setup));
    app.Create(*app.window);
    ASSERT_TRUE(app.Settle());
    Page().openStepPopup = [this](const MacroStepEntry& step, MacroStepEditMode mode) {
      popups.emplace_back(step, mode);
    };
    ASSERT_TRUE(ui.Click(Window(), "btn_Mac"));
  }

  COrvMainWnd& Window() { return *app.window; }
  MacroPage& Page() { return Window().MacroPage(); }
  MacroStore& Store() { return Window().Macros(); }
  CControlUI* Control(std::string_view name) { return Window().FindControl(name); }
  template <class T>
  T* ControlAs(std::string_view name) {
    return dynamic_cast<T*>(Control(name));
  }
  CTreeViewUI& Tree() { return *ControlAs<CTreeViewUI>(kMacroTreeName); }
  CListUI& Steps() { return *ControlAs<CListUI>(kMacroStepListName); }
  CTreeNodeUI* Row(int row) { return dynamic_cast<CTreeNodeUI*>(Tree().GetItemAt(row)); }
  std::vector<std::string> RowTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < Tree().GetCount(); ++i) texts.push_back(Row(i)->GetItemText());
    return texts;
  }
  // The text of sub-control name of each step row.
  std::vector<std::string> StepTexts(std::string_view name) {
    std::vector<std::string> texts;
    for (int i = 0; i < Steps().GetCount(); ++i) {
      CControlUI* row = Steps().GetItemAt(i);
      CControlUI* part = row->GetManager()->FindSubControlByName(row, name);
      texts.push_back(part ? part->GetText() : "?");
    }
    return texts;
  }
  // The tree row of group g (and macro m).
  int RowOf(int group, int macro = -1) {
    for (int i = 0, g = -1, m = -1; i < Tree().GetCount(); ++i) {
      if (!Row(i)->GetParentNode()) {
        ++g;
        m = -1;
      } else {
        ++m;
      }
      if (g == group && m == macro) return i;
    }
    return -1;
  }

  // Mouse messages at a point of the main window, as a user's hand sends them.
  void MouseAt(UINT message, POINT pt) {
    app.loop.SetCursorPos(Window().ClientToScreen(pt));
    Window().PostMessage(message, message == WM_LBUTTONDOWN ? 1 : 0, MakePointParam(pt.x, pt.y));
    app.loop.PumpPending();
  }
  static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void ClickAt(POINT pt) {
    MouseAt(WM_MOUSEMOVE, pt);
    MouseAt(WM_LBUTTONDOWN, pt);
    MouseAt(WM_LBUTTONUP, pt);
  }
  // A click on the row's text; its group is opened first, as a user must.
  void ClickRow(int row) {
    if (CTreeNodeUI* parent = Row(row)->GetParentNode(); parent && !parent->IsExpanded())
      parent->SetExpanded(true);
    ClickAt(Centre(Row(row)->GetItemButton()->GetPos()));
  }
  void SelectMacro(int group, int macro) { ClickRow(RowOf(group, macro)); }
  void SelectGroup(int group) { ClickRow(RowOf(group)); }
  void RightClickRow(int row) {
    if (CTreeNodeUI* parent = Row(row)->GetParentNode(); parent && !parent->IsExpanded())
      parent->SetExpanded(true);
    const POINT pt = Centre(Row(row)->GetItemButton()->GetPos());
    MouseAt(WM_MOUSEMOVE, pt);
    MouseAt(WM_RBUTTONDOWN, pt);
    MouseAt(WM_RBUTTONUP, pt);
  }
  // The menu window open now, or null.
  WindowImplBase* OpenMenu() {
    return dynamic_cast<WindowImplBase*>(
        WindowRegistry::Lookup(WindowRegistry::FindWindow(std::string_view("MenuWnd"), std::nullopt)));
  }
  // Right-clicks the row and chooses item of its menu.
  bool RunRowMenu(int row, std::string_view item) {
    RightClickRow(row);
    WindowImplBase* menu = OpenMenu();
    return menu && ui.Click(*menu, item);
  }
  // The visible item names of the open menu.
  std::vector<std::string> MenuItems() {
    auto* menu = dynamic_cast<CMenuWnd*>(OpenMenu());
    std::vector<std::string> names;
    if (!menu || !menu->GetMenuUI()) return names;
    for (int i = 0; i < menu->GetMenuUI()->GetCount(); ++i)
      if (CControlUI* item = menu->GetMenuUI()->GetItemAt(i); item->IsVisible())
        names.emplace_back(item->GetName());
    return names;
  }
  // Types text into the repeat count edit, one character at a time, after selecting its text.
  bool TypeRepeatCount(std::string_view text) { return ui.TypeText(Window(), kRepeatCountEditName, text); }
  // Puts text into the repeat count edit at once, as a paste does.
  void PasteRepeatCount(const std::string& text) {
    CControlUI* edit = Control(kRepeatCountEditName);
    edit->SetText(text);
    Window().GetPaintManager().SendNotify(edit, notify::kTextChanged);
  }
  std::string Text(std::string_view name) { return Control(name) ? Control(name)->GetText() : "?"; }
  bool Visible(std::string_view name) { return Control(name) && Control(name)->IsVisible(); }
  bool Selected(std::string_view option) {
    auto* control = ControlAs<COptionUI>(option);
    return control && control->IsSelected();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& shown : boxes.shown) texts.push_back(shown.text);
    return texts;
  }

  MainWindowBench app;
  FakeMessageBoxes& boxes = app.boxes;
  FakeFileDialogs& dialogs = app.dialogs;
  test::CountingRandom random;
  UiDriver ui{app.loop};
  std::vector<std::pair<MacroStepEntry, MacroStepEditMode>> popups;
};

class MacroPageTest : public ::testing::Test, public MacroPageBench {};

}  // namespace mousecfg
