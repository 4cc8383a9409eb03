// Typing in an edit the way the drawn windows deliver keys: caret keys, deleting, the clipboard
// shortcuts, and the caret's blinking.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/dui/clipboard.h"
#include "platform/dui/edit.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/virtual_keys.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

// Counts text-changed notices, so a test can check how many of its inputs changed the text.
class EditWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "EditWindow"; }
  std::string GetSkinFile() const override { return "edit.xml"; }
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == notify::kTextChanged) ++changes;
  }
  int changes = 0;
};

class EditKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir / "edit.xml") << R"(<Window size="200,60"><VerticalLayout>
        <Edit name="edit" height="30" text="abc" maxchar="6"/><Button name="other" height="30"/>
        </VerticalLayout></Window>)";
    CPaintManagerUI::SetResourcePath(dir.path());
    ASSERT_NE(window.Create(kNoWindow, "edit", WS_POPUP | WS_VISIBLE, 0), kNoWindow);
    edit = dynamic_cast<CEditUI*>(window.GetPaintManager().FindControl("edit"));
    ASSERT_TRUE(ui.Click(window, "edit"));  // focus: all of "abc" selected
  }
  // The clipboard outlives the test, so it is emptied after each one.
  void TearDown() override { SetClipboardText(""); }
  void Key(UINT vk) { ui.PressKey(vk, 0, true); }
  // A character is sent with virtual key 0, while Key sends a key with no character.
  void Type(char32_t c) { ui.PressKey(0, 0, false, c); }

  TempDir dir;
  ManualClock clock;
  // The loop runs on the manual clock, so the caret blinks only when a test advances the clock.
  MessageLoop loop{clock};
  UiDriver ui{loop};
  EditWindow window;
  CEditUI* edit = nullptr;
};

TEST_F(EditKeysTest, CaretKeysMoveAndDeleteWhereTheCaretStands) {
  struct Input {
    UINT key;        // a key without a character
    char32_t typed;  // or a typed character
  };
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    const char* text;
    int caret;
  };
  const Case cases[] = {
      {"Right ends the selection at the end", {{VK_RIGHT, 0}, {0, 'd'}}, "abcd", 4},
      {"Home, then typing inserts in front", {{VK_HOME, 0}, {0, 'x'}}, "xabc", 1},
      {"Left and Backspace remove the character before the caret",
       {{VK_END, 0}, {VK_LEFT, 0}, {VK_BACK, 0}},
       "ac",
       1},
      {"Delete removes the character after the caret", {{VK_HOME, 0}, {VK_DELETE, 0}}, "bc", 0},
      {"Delete at the end changes nothing", {{VK_END, 0}, {VK_DELETE, 0}}, "abc", 3},
      {"typing stops at maxchar", {{VK_END, 0}, {0, 'd'}, {0, 'e'}, {0, 'f'}, {0, 'g'}}, "abcdef", 6},
  };
  for (const Case& c : cases) {
    // Each case starts from the state the focusing click leaves: "abc", all selected.
    edit->SetText("abc");
    edit->SetSelAll();
    // For example, "Left and Backspace": End puts the caret at 3, Left moves it to 2, and
    // Backspace removes 'b', leaving "ac" with the caret at 1. In "typing stops at maxchar", "abc"
    // plus d, e and f reaches 6 characters, so 'g' is dropped.
    for (const Input& input : c.inputs) input.typed ? Type(input.typed) : Key(input.key);
    EXPECT_EQ(edit->GetText(), c.text) << c.name;
    EXPECT_EQ(edit->GetCaret(), c.caret) << c.name;
  }
}

// Copy and select-all change nothing. The cut, the two pastes, the 'z' typed over the selection
// and the final paste make five changes.
TEST_F(EditKeysTest, CtrlShortcutsCopyCutPasteAndSelectAll) {
  Type(kCtrlC);
  EXPECT_EQ(GetClipboardText(), "abc");
  Type(kCtrlX);
  EXPECT_EQ(edit->GetText(), "");
  Type(kCtrlV);
  Type(kCtrlV);
  EXPECT_EQ(edit->GetText(), "abcabc");
  Type(kCtrlA);
  Type('z');
  EXPECT_EQ(edit->GetText(), "z");
  SetClipboardText("1\n2\t3");
  Type(kCtrlV);
  EXPECT_EQ(edit->GetText(), "z123");  // control characters are not pasted
  EXPECT_EQ(window.changes, 5);
}

TEST_F(EditKeysTest, TheCaretBlinksForTenSecondsAfterInputThenStaysOn) {
  Key(VK_END);
  EXPECT_TRUE(edit->IsCaretShown());
  clock.Advance(Millis{500});
  ui.Pump();
  EXPECT_FALSE(edit->IsCaretShown());
  clock.Advance(Millis{500});
  ui.Pump();
  EXPECT_TRUE(edit->IsCaretShown());
  // From 1 s to 21 s in half-second steps, the caret is on again at 21 s. Were it still blinking,
  // it would be off at 21.5 s, so being on there shows the blinking has stopped.
  for (int i = 0; i < 40; ++i) {
    clock.Advance(Millis{500});
    ui.Pump();
  }
  EXPECT_TRUE(edit->IsCaretShown());
  clock.Advance(Millis{500});
  ui.Pump();
  EXPECT_TRUE(edit->IsCaretShown());  // still on: the blinking has stopped
  Type('d');                          // input blinks it again
  clock.Advance(Millis{500});
  ui.Pump();
  EXPECT_FALSE(edit->IsCaretShown());
}

}  // namespace
}  // namespace mousecfg
