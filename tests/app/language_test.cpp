// The main window's languages: which file a stored language loads, choosing a language, the
// control texts each table answers, the [Controls] widths, the font face, the kept box and the
// pages' texts in the new language.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/label.h"
#include "platform/dui/layouts.h"
#include "platform/dui/ui_driver.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// The English table has no [Controls] section and only a title, a face, Settings, Tip and
// NoDevice; the fixture writes it over the bench's lan_en.ini.
constexpr const char* kSmallEnglish = R"([WindowName]
WindowName=English title
[FontName]
FontName=English Face
[OthersUI]
Settings=Settings (en)
[Mouse]
Tip=Note
NoDevice=No mouse (en)
)";

// Two equal ids in a table, an id in both the common and the mouse page's table, and widths for a
// label, a button and an option of the main window.
constexpr const char* kSmallGerman = R"([WindowName]
WindowName=Mauskonfiguration
[FontName]
FontName=German Face
[OthersUI]
mousecfg=Mauskonfiguration fuer alle Maeuse
Settings=Einstellungen
Settings=Zweite Einstellungen
Macro=Makro (gemeinsam)
[MouseUI]
Macro=Makro (Maus)
Keys=Tasten
[MacroUI]
Keys=Tasten (Makro)
Steps=Schritte
[Mouse]
Tip=Hinweis
tip=klein geschrieben
Tip=Letzter Hinweis
maxDataWarn=Die Makros sind zu lang.
MessageOK=Gut
messageok=Letztes Gut
NoDevice=Keine Maus gefunden.
WireLessUnconnectTip=Empfaenger ohne Maus.
WireLessUnconnectTip1=Maus einschalten
WireLessUnconnectTip2=oder bewegen,
WireLessUnconnectTip3=oder per Kabel verbinden.
BleConnectErr=Bluetooth ging nicht.
[Macro]
New Macro=Neues Makro
Notice=Hinweisfenster
[MacroPopUI]
Insert item=Schritt einfuegen
[Controls]
mainwnd_title=label,0
btn_display=button,0
ChangeSkin=option,120
)";

// Each test starts with both small tables written into the bench program's res/Language folder,
// replacing files of those names, so every expected text comes from the constants above.
class LanguageTest : public MainWindowTest {
 protected:
  LanguageTest() {
    WriteLanguage("lan_en", kSmallEnglish);
    WriteLanguage("lan_de", kSmallGerman);
  }
  // ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on after a
  // failed write.
  void WriteLanguage(std::string_view code, std::string_view text) {
    ASSERT_TRUE(AtomicWriteFile(Program() / "res/Language" / (std::string(code) + ".ini"), text));
  }
  // The code travels as the message's payload, and PumpPending runs the posted handler, so the
  // switch has taken effect when Choose returns.
  void Choose(std::string code) {
    window->PostMessage(WM_LanguageChosen, 0, 0, std::move(code));
    loop.PumpPending();
  }
  // A missing control gives a "(no name)" text instead of a null dereference, so a failing
  // expectation names the control.
  std::string Text(std::string_view name) {
    CControlUI* control = Control(name);
    return control ? control->GetText() : "(no " + std::string(name) + ")";
  }
  // The stored value is the numeric language id, read from Set.ini on disk.
  std::string StoredLanguage() { return IniReadString(SetIni(), "Set", "Language"); }
};

// Each stored value ends with lan_en.ini loaded and the English title, tray tooltip and button
// text, while LanguageId keeps the stored number itself.
TEST(LanguageStartTest, AStoredLanguageOutsideTheTableShowsEnglishAndIsKept) {
  for (const char* stored : {"1", "40", "-1"}) {
    SCOPED_TRACE(stored);
    MainWindowBench bench;
    ASSERT_TRUE(AtomicWriteFile(bench.Program() / "res/Language/lan_en.ini", kSmallEnglish));
    bench.WriteSet("Language", stored);
    bench.Start();
    // std::stoi of the same string makes the expected id exact for every case, the negative one
    // included.
    EXPECT_EQ(bench.window->LanguageId, std::stoi(stored));
    EXPECT_EQ(bench.window->languageFilePath.filename(), "lan_en.ini");
    EXPECT_EQ(bench.window->GetTitle(), "English title");
    EXPECT_EQ(bench.window->trayIcon.GetTooltipText(), "English title");
    EXPECT_EQ(bench.Control("btn_set")->GetText(), "Settings (en)");
  }
}

// The code is matched without regard to case: LAN_DE becomes id 4. The id is both stored and
// passed on to the macro page, the macro list's notice and the popup table.
TEST_F(LanguageTest, ChoosingACodeInCapitalsSwitchesStoresAndRetitles) {
  Start();
  Choose("LAN_DE");
  EXPECT_EQ(window->LanguageId, 4);
  EXPECT_EQ(StoredLanguage(), "4");
  EXPECT_EQ(window->GetTitle(), "Mauskonfiguration");
  EXPECT_TRUE(window->trayIcon.IsCreated());
  EXPECT_EQ(window->trayIcon.GetTooltipText(), "Mauskonfiguration");
  EXPECT_EQ(window->trayIcon.GetIconId(), kMainWindowIcon);
  // The control takes the first of two equal ids, while the warning box further down takes the
  // last Tip, so the two lookups differ on duplicates.
  EXPECT_EQ(Text("btn_set"), "Einstellungen") << "the first of two equal ids labels the control";
  EXPECT_EQ(window->MacroPage().texts.newMacro, "Neues Makro");
  EXPECT_EQ(window->MacroPage().languageIndex, 4);
  EXPECT_EQ(window->Macros().Texts().notice, "Hinweisfenster");
  // Only [MacroPopUI] lines land in popupTexts, as id and text pairs.
  EXPECT_EQ(window->MacroPage().popupTexts, (LanguageTexts{{"Insert item", "Schritt einfuegen"}}));
  EXPECT_EQ(Page().texts.noDevice, "Keine Maus gefunden.");
}

// Choosing the shown language again leaves Set.ini alone but applies commonTexts again. That is
// why an entry inserted at the front relabels btn_set: the first equal id wins.
TEST_F(LanguageTest, TheLanguageShownAgainWritesNothingButRetextsAndAnUnknownCodeChangesNothing) {
  Start();
  Choose("lan_de");
  const auto written = ReadWholeFile(SetIni());
  window->commonTexts.insert(window->commonTexts.begin(), {"Settings", "Neu gelesen"});
  Choose("lan_de");
  EXPECT_EQ(ReadWholeFile(SetIni()), written);
  EXPECT_EQ(Text("btn_set"), "Neu gelesen");

  // An unknown code leaves the id, the stored file and the title as they were.
  Choose("lan_xx");
  EXPECT_EQ(window->LanguageId, 4);
  EXPECT_EQ(ReadWholeFile(SetIni()), written);
  EXPECT_EQ(window->GetTitle(), "Mauskonfiguration");
}

// Ids match without regard to case ("MACRO", "steps"). [OthersUI] answers first, [MouseUI] only
// while MousePageActive, and [MacroUI] only once tab 1 of tab_main is selected.
TEST_F(LanguageTest, CommonTextsComeFirstAndThePageTablesAnswerOnlyForTheirPage) {
  Start();
  Choose("lan_de");
  EXPECT_EQ(window->QueryControlText("MACRO", ""), "Makro (gemeinsam)");
  EXPECT_EQ(window->QueryControlText("Keys", ""), "Tasten");
  EXPECT_EQ(window->QueryControlText("Steps", ""), std::nullopt);
  window->MousePageActive = false;
  EXPECT_EQ(window->QueryControlText("Keys", ""), std::nullopt);
  auto* tabs = dynamic_cast<CTabLayoutUI*>(Control("tab_main"));
  ASSERT_NE(tabs, nullptr);
  tabs->SelectItem(1, false);
  EXPECT_EQ(window->QueryControlText("Keys", ""), "Tasten (Makro)");
  EXPECT_EQ(window->QueryControlText("steps", ""), "Schritte");
  EXPECT_EQ(window->QueryControlText("Unknown", ""), std::nullopt);
}

TEST_F(LanguageTest, TheDataWarningTakesTheLastTextOfEachId) {
  Start();
  Choose("lan_de");
  // Cleared so that only the warning's box is counted.
  boxes.shown.clear();
  window->SendMessage(WM_MaxDataWarn);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, FakeMessageBoxes::Shown::Kind::Modeless);
  EXPECT_EQ(boxes.shown[0].title, "Letzter Hinweis") << "\"Tip\" written exactly so";
  EXPECT_EQ(boxes.shown[0].text, "Die Makros sind zu lang.");
  EXPECT_EQ(boxes.shown[0].cancelText, "Letztes Gut") << "\"MessageOK\" in any case";
}

// [Controls] rules: the label line with 0 sizes the label to its new text plus left and right text
// padding, the button line with 0 keeps the previous width, and the option line with 120 takes
// exactly that width.
TEST_F(LanguageTest, ControlsLinesWidenTheNamedControls) {
  Start();
  // Read before the switch, so the later comparison shows the width is unchanged.
  const int buttonWidth = Control("btn_display")->GetFixedWidth();
  Choose("lan_de");
  auto* title = dynamic_cast<CLabelUI*>(Control("mainwnd_title"));
  ASSERT_NE(title, nullptr);
  const TFontInfo& font = *window->GetPaintManager().GetFontInfo(title->GetFont());
  const RECT& padding = title->GetTextPadding();
  EXPECT_EQ(title->GetText(), "Mauskonfiguration fuer alle Maeuse");
  EXPECT_EQ(title->GetFixedWidth(), MeasureTextWidth(font, title->GetText()) + padding.left + padding.right);
  EXPECT_EQ(Control("btn_display")->GetFixedWidth(), buttonWidth) << "a button of width 0 stays";
  EXPECT_EQ(Control("ChangeSkin")->GetFixedWidth(), 120);
}

// A stored id of 4 makes the switch happen during Start, before layout. The macro rows must stay
// in the layout flow, so once their tab is shown they have a real width and sit below the step
// list.
TEST_F(LanguageTest, TheMacroRowsKeepTheirLayoutPlaceAfterASwitchAtStart) {
  WriteSet("Language", "4");
  Start();
  for (const char* row : {"HLayout_Edit_Time", "bindkey_num_layout"})
    EXPECT_FALSE(Control(row)->IsFloat()) << row;
  auto* tabs = dynamic_cast<CTabLayoutUI*>(Control("tab_main"));
  ASSERT_NE(tabs, nullptr);
  tabs->SelectItem(1, false);
  const RECT laidOut = Control("HLayout_Edit_Time")->GetPos();
  EXPECT_GT(laidOut.Width(), 0);
  EXPECT_GT(Control("bindkey_num_layout")->GetPos().Width(), 0);
  EXPECT_GT(laidOut.top, Control("list_Macro_KeyDisplay")->GetPos().top) << "below the step list";

  // A switch after layout pins each row as floating at the rectangle it already had, so its
  // position is identical.
  Choose("lan_en");  // now the rows are placed: they float where they stand
  EXPECT_TRUE(Control("HLayout_Edit_Time")->IsFloat());
  EXPECT_EQ(Control("HLayout_Edit_Time")->GetPos(), laidOut);
}

// With lan_fr.ini removed, choosing it still sets id 2. With nothing read, the title and
// commonTexts are empty and controls keep the skin's own texts.
TEST_F(LanguageTest, AMissingFileLeavesTheTitleEmptyAndTheSkinsTexts) {
  fs::remove(Program() / "res/Language/lan_fr.ini");
  Start();
  Choose("lan_fr");
  EXPECT_EQ(window->LanguageId, 2);
  EXPECT_EQ(window->GetTitle(), "");
  EXPECT_EQ(Text("btn_set"), "Settings");
  EXPECT_TRUE(window->commonTexts.empty());
}

// The no-device box shown at start is kept by the window and given the new language's text and its
// last Tip as title.
TEST_F(LanguageTest, TheKeptBoxSaysItsDeviceMessageInTheNewLanguage) {
  Start();  // no mouse: the no-device box
  ASSERT_EQ(BoxKind(), DeviceMessageKind::kNoDevice);
  Choose("lan_de");
  CMsgWnd* box = window->keptMessageBox.get();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetPaintManager().FindControl("MessageTextNoDevice")->GetText(), "Keine Maus gefunden.");
  EXPECT_EQ(box->GetPaintManager().FindControl("MessageTitle")->GetText(), "Letzter Hinweis");
}

// The receiver box joins WireLessUnconnectTip and the three numbered lines with newlines. A box
// kept through KeepMessageBox with no device kind keeps the text it was given.
TEST_F(LanguageTest, TheReceiverBoxSaysItsFourLinesAndAnyOtherBoxKeepsItsText) {
  StartWith(false, true);
  // With the receiver unplugging after no sets, the poll's full check fails at once and brings the
  // wireless-unconnected box.
  receiver.UnplugAfterSets(0);
  window->SendMessage(WM_DeviceStatusPoll, 0, 1);
  ASSERT_EQ(BoxKind(), DeviceMessageKind::kWirelessUnconnected);
  Choose("lan_de");
  const auto message = [&](const char* label) {
    CControlUI* shown = window->keptMessageBox.get()->GetPaintManager().FindControl(label);
    return shown ? shown->GetText() : "(no " + std::string(label) + ")";
  };
  EXPECT_EQ(message("MessageTextWirelessUnconnect"),
            "Empfaenger ohne Maus.\nMaus einschalten\noder bewegen,\noder per Kabel verbinden.");

  CMsgWnd* other = CMsgWnd::Open(window->GetHWND(), {}, WS_POPUP, 0);
  ASSERT_NE(other, nullptr);
  other->SetMessageText("Bluetooth text");
  window->KeepMessageBox(other);
  Choose("lan_en");
  EXPECT_EQ(message("MessageText"), "Bluetooth text");
}

// Fonts 0 to 4 take the FontName face of the chosen table, and clicking the skin toggle keeps that
// face.
TEST_F(LanguageTest, TheFontsCarryTheFaceAfterASwitchAndAfterTheSkinToggle) {
  StartWith(true, false);
  CPaintManagerUI& manager = window->GetPaintManager();
  for (int font = 0; font <= 4; ++font) EXPECT_EQ(manager.GetFont(font)->name, "English Face") << font;
  Choose("lan_de");
  for (int font = 0; font <= 4; ++font) EXPECT_EQ(manager.GetFont(font)->name, "German Face") << font;
  UiDriver ui{loop};
  ASSERT_TRUE(ui.Click(*window, "ChangeSkin"));
  for (int font = 0; font <= 4; ++font) EXPECT_EQ(manager.GetFont(font)->name, "German Face") << font;
}

// The expected text is read from whichever file the window loaded for stored 1 and 0. The test
// thus holds for whatever language each id maps to, and it requires that file to have
// BleConnectErr.
TEST(LanguageBleTest, TheBluetoothFailureIsSaidInTheLanguageShown) {
  for (const char* stored : {"1", "0"}) {
    SCOPED_TRACE(stored);
    MainWindowBench bench;
    bench.WriteSet("Language", stored);
    bench.Start();
    const fs::path file = bench.window->languageFilePath;
    const std::string expected = IniReadString(file, "Mouse", "BleConnectErr");
    EXPECT_FALSE(expected.empty()) << file;
    EXPECT_EQ(bench.window->BleConnectFailedText(), expected);
  }
}

}  // namespace
}  // namespace mousecfg
