// The colour picker window: its swatches from the palette file, typed colours, the colour field,
// and what OK and Cancel leave behind. Headless, over the shipped skin, with the palette file in a
// temporary folder.
#include <gtest/gtest.h>

#include <fstream>

#include "pages/mouse/pop_color_wnd.h"
#include "platform/dui/color_palette.h"
#include "platform/dui/ui_driver.h"
#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "support/temp_dir.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// Eight preset and eight user colours, written as unsigned decimals and read as whole DWORDs.
constexpr const char* kPalette = R"([Default]
0=4294901760
1=4294934528
2=4294967040
3=4278255360
4=4278255615
5=4278190335
6=4286578943
7=4294967295

[SelfDefine]
0=4294967295
1=4278190080
2=4278190080
3=4278190080
4=4278190080
5=4282664004
6=4278190080
7=4278190080
)";
constexpr DWORD kPreset3 = 0xFF00FF00;  // 4278255360
constexpr DWORD kUser5 = 0xFF444444;    // 4282664004
// The colour the picker opens with unless a test passes another. Its alpha is below 0xFF, so an
// opaque result shows where the base colour was made opaque.
constexpr DWORD kBase = 0x80102030;

// The picker's owner, noting the colours it was sent.
class Owner final : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "Owner"; }
  std::string GetSkinFile() const override { return "poptip.xml"; }
  // Records each WM_ColorChosen with its wParam and colour, and leaves handled false so default
  // handling still runs.
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
    if (message == WM_ColorChosen) chosen.emplace_back(wParam, static_cast<DWORD>(lParam));
    handled = false;
    return 0;
  }
  std::vector<std::pair<WPARAM, DWORD>> chosen;
};

class ColourPickerTest : public ::testing::Test {
 protected:
  // Uses the shipped black skin, writes the palette fresh for each test, and creates a visible
  // owner window for the picker.
  ColourPickerTest() {
    CPaintManagerUI::SetResourcePath(fs::path(MOUSECFG_SOURCE_RES) / "res_black");
    std::ofstream(palette, std::ios::binary) << kPalette;
    owner.Create(kNoWindow, "owner", WS_POPUP | WS_VISIBLE, 0);
  }
  ~ColourPickerTest() override {
    // A picker still open at teardown is destroyed before its owner.
    if (CPopColorWnd* open = picker.get()) open->DestroyWindow();
    owner.DestroyWindow();
  }
  CPopColorWnd& Open(DWORD base = kBase) {
    // Pumping the pending messages after showing lets the window finish its setup before a test
    // reads it.
    picker = WindowRef<CPopColorWnd>(CPopColorWnd::Open(owner.GetHWND(), palette, base));
    EXPECT_TRUE(picker);
    picker->ShowWindow(true);
    loop.PumpPending();
    return *picker.get();
  }
  std::string Text(std::string_view name) { return picker->GetPaintManager().FindControl(name)->GetText(); }
  std::vector<std::string> Shown() {
    return {Text("colorHex"), Text("colorR"), Text("colorG"), Text("colorB")};
  }
  DWORD Background(std::string_view name) {
    return picker->GetPaintManager().FindControl(name)->GetBkColor();
  }
  DWORD PaletteColour() {
    return dynamic_cast<CColorPaletteUI*>(picker->GetPaintManager().FindControl("Pallet"))->GetSelectColor();
  }
  // Selects user swatch 5, types the colour and clicks the button.
  void RecolourUserSwatch5Then(const char* hex, std::string_view button) {
    CPopColorWnd& window = Open();
    ASSERT_TRUE(ui.Click(window, "cust_color5"));
    Enter("colorHex", hex);
    ASSERT_TRUE(ui.Click(window, button));
    // OK and Cancel both close the picker, which empties the WindowRef.
    EXPECT_FALSE(picker);
  }
  // Clicks the edit, gives it the text and presses Return.
  void Enter(std::string_view edit, std::string_view text) {
    ASSERT_TRUE(ui.Click(*picker.get(), edit));
    // The text is set directly rather than typed, and Return then commits it.
    picker->GetPaintManager().FindControl(edit)->SetText(std::string(text));
    ui.PressEnter();
  }

  TempDir dir;
  fs::path palette = dir / "PopColor.ini";
  ManualClock clock;
  MessageLoop loop{clock};
  UiDriver ui{loop, UnansweredModals::kLeaveOpen};
  Owner owner;
  WindowRef<CPopColorWnd> picker;
};

TEST_F(ColourPickerTest, TheSwatchesComeFromThePaletteFileAndTheEditsShowTheBaseColour) {
  CPopColorWnd& window = Open();
  EXPECT_EQ(window.Presets()[3], kPreset3);
  EXPECT_EQ(window.UserColours()[0], 0xFFFFFFFFu);  // beyond the int range, read whole
  EXPECT_EQ(Background("def_color3"), kPreset3);
  EXPECT_EQ(Background("cust_color5"), kUser5);
  // The base 0x80102030 is shown without its alpha: hex 102030, with channels 16, 32 and 48.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"102030", "16", "32", "48"}));
  // No swatch counts as selected until one is clicked.
  EXPECT_EQ(window.SelectedPreset(), -1);
  EXPECT_EQ(window.SelectedUserSwatch(), -1);
}

TEST_F(ColourPickerTest, WithoutAPaletteFileEverySwatchIsTransparentBlack) {
  // With the palette file gone, every swatch and its background read 0.
  fs::remove(palette);
  CPopColorWnd& window = Open();
  for (int i = 0; i < CPopColorWnd::kSwatchCount; ++i) {
    EXPECT_EQ(window.Presets()[i], 0u);
    EXPECT_EQ(window.UserColours()[i], 0u);
    EXPECT_EQ(Background("cust_color" + std::to_string(i)), 0u);
  }
}

TEST_F(ColourPickerTest, ATypedHexadecimalColourBecomesTheCurrentOneOpaque) {
  struct Case {
    const char* typed;
    const char* presetFirst;  // clicked before typing, or null
    std::vector<std::string> shown;
    DWORD current;
  };
  // Bad hex falls back to a clicked preset, or else to the base made opaque. An empty text gives
  // black, and of seven digits only the last six are kept.
  const Case cases[] = {
      {"ff8000", nullptr, {"FF8000", "255", "128", "0"}, 0xFFFF8000},
      {"12G4", "def_color3", {"00FF00", "0", "255", "0"}, kPreset3},  // the preset stands in
      {"12G4", nullptr, {"102030", "16", "32", "48"}, 0xFF102030},    // the base colour stands in
      {"", nullptr, {"000000", "0", "0", "0"}, 0xFF000000},
      {"1234567", nullptr, {"234567", "35", "69", "103"}, 0xFF234567},  // never a transparent colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CPopColorWnd& window = Open();
    if (c.presetFirst) {
      ASSERT_TRUE(ui.Click(window, c.presetFirst));
    }
    Enter("colorHex", c.typed);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(window.CurrentColour(), c.current);
    EXPECT_EQ(PaletteColour(), c.current);
    window.DestroyWindow();
  }
}

TEST_F(ColourPickerTest, ARedGreenOrBlueOutsideItsRangeCountsAsFull) {
  struct Case {
    const char* typed;
    DWORD current;
    std::vector<std::string> shown;
  };
  // Only red is typed: -5 and 256 both become 255 and an empty text 0, while green and blue keep
  // the base's 32 and 48.
  const Case cases[] = {
      {"-5", 0xFFFF2030, {"FF2030", "255", "32", "48"}},
      {"256", 0xFFFF2030, {"FF2030", "255", "32", "48"}},
      {"7", 0xFF072030, {"072030", "7", "32", "48"}},
      {"", 0xFF002030, {"002030", "0", "32", "48"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CPopColorWnd& window = Open();
    Enter("colorR", c.typed);
    EXPECT_EQ(window.CurrentColour(), c.current);
    EXPECT_EQ(Shown(), c.shown);
    window.DestroyWindow();
  }
}

TEST_F(ColourPickerTest, ASelectedUserSwatchTakesEveryColourChosenWhileItIsSelected) {
  CPopColorWnd& window = Open();
  // Clicking a user swatch clears the preset selection and loads that swatch's colour.
  ASSERT_TRUE(ui.Click(window, "def_color3"));
  ASSERT_TRUE(ui.Click(window, "cust_color5"));
  EXPECT_EQ(window.SelectedPreset(), -1);
  EXPECT_EQ(window.SelectedUserSwatch(), 5);
  EXPECT_EQ(window.CurrentColour(), kUser5);
  EXPECT_EQ(PaletteColour(), kUser5);

  // With swatch 5 selected, the colour picked on the field becomes the base, the current colour,
  // and swatch 5's stored colour and background.
  ASSERT_TRUE(ui.Click(window, "Pallet"));  // a press on the field: "colorchanged"
  const DWORD picked = PaletteColour();
  EXPECT_NE(picked, kUser5);
  EXPECT_EQ(window.BaseColour(), picked);
  EXPECT_EQ(window.CurrentColour(), picked);
  EXPECT_EQ(window.UserColours()[5], picked);
  EXPECT_EQ(Background("cust_color5"), picked);

  // A typed colour also goes into the selected swatch, while the presets stay as loaded.
  Enter("colorHex", "0000ff");
  EXPECT_EQ(window.UserColours()[5], 0xFF0000FFu);
  EXPECT_EQ(Background("cust_color5"), 0xFF0000FFu);
  EXPECT_EQ(window.Presets()[3], kPreset3);
}

TEST_F(ColourPickerTest, AWhiteUserSwatchShowsItsColourWithoutItsAlpha) {
  CPopColorWnd& window = Open();
  ASSERT_TRUE(ui.Click(window, "cust_color0"));
  // User swatch 0 is 0xFFFFFFFF; the edits leave out its alpha.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"FFFFFF", "255", "255", "255"}));
  EXPECT_EQ(window.CurrentColour(), 0xFFFFFFFFu);
}

TEST_F(ColourPickerTest, OkStoresTheUserSwatchesAndSendsTheColourToTheOwner) {
  // OK sends wParam 1 with the colour to the owner and writes all eight SelfDefine keys. The
  // Default section keeps its values.
  RecolourUserSwatch5Then("abcdef", "popok");
  EXPECT_EQ(owner.chosen, (std::vector<std::pair<WPARAM, DWORD>>{{1, 0xFFABCDEF}}));
  const std::vector<std::string> written = IniKeyNames(palette, "SelfDefine");
  EXPECT_EQ(written, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(IniReadString(palette, "SelfDefine", "5"), "4289449455");  // 0xFFABCDEF
  EXPECT_EQ(IniReadString(palette, "SelfDefine", "0"), "4294967295");
  EXPECT_EQ(IniReadString(palette, "Default", "3"), "4278255360");
}

TEST_F(ColourPickerTest, CancelLeavesThePaletteFileAndTheOwnerAlone) {
  RecolourUserSwatch5Then("123456", "popcancel");
  EXPECT_TRUE(owner.chosen.empty());
  // The file is still exactly what the fixture wrote.
  EXPECT_EQ(ReadWholeFile(palette), std::string(kPalette));
}

TEST_F(ColourPickerTest, AnUnsavablePaletteIsSaidAndTheColourStillGoes) {
  CPopColorWnd& window = Open();
  fs::remove(palette);
  fs::create_directory(palette);  // a folder where the file should be
  ::testing::internal::CaptureStderr();
  // OK still closes and sends the untouched base colour, after the "could not be saved" message
  // goes to stderr.
  ASSERT_TRUE(ui.Click(window, "popok"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
  EXPECT_EQ(owner.chosen, (std::vector<std::pair<WPARAM, DWORD>>{{1, kBase}}));
}

// Only the given prefix followed by one digit from 0 to 7 yields an index. Any other digit, a
// missing or extra digit, a different prefix or extra leading text gives -1.
TEST(SwatchIndexTest, OnlyThePrefixAndOneDigitUpToSevenNameASwatch) {
  EXPECT_EQ(SwatchIndex("def_color3", "def_color"), 3);
  EXPECT_EQ(SwatchIndex("cust_color7", "cust_color"), 7);
  for (const char* name : {"def_color8", "def_color", "def_color12", "xdef_color1", "cust_color1"})
    EXPECT_EQ(SwatchIndex(name, "def_color"), -1) << name;
}

}  // namespace
}  // namespace mousecfg
