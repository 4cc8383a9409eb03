// The More menu and its items: where the menu opens, export and import of the configuration,
// and the reset to the factory configuration, each with what it does to the files, the record,
// the stamps and the mouse, and what it refuses while a write runs.
#include <gtest/gtest.h>

#include "config/description/device_features.h"
#include "config/description/profile_stamp.h"
#include "config/files/mouse_config_file.h"
#include "mouse_page/page_bench.h"
#include "platform/text/text.h"
#include "ui/message_box/msg_wnd.h"

namespace mousecfg {
namespace {

// Drives the mouse page's More menu through MenuBench, a PageBench that draws profile stamp seeds
// from a counter so that stamps repeat from run to run. MenuBench also adds the two message texts
// and starts the page. Its helpers read the configuration and factory files, the stamps kept in
// the description file and on the simulated mouse, the message boxes on screen and the wire log.
// Most tests build a fresh MenuBench for each case, so every case starts from the bench's own
// files. A test clicks an item through ChooseMenuItem and then calls Settle before it checks the
// files, the record, the stamps and the mouse.
constexpr int kEditedKey = 3;
constexpr const char* kErrorTitle = "Error";
constexpr const char* kImportError = "Not a configuration of this mouse";
// Byte 3 of a wire report holds the command and byte 5 its sub-kind; DeviceParamSets matches both
// bytes against these values.
constexpr std::uint8_t kDeviceParamCommand = 2;
constexpr std::uint8_t kStampSubKind = 1;
constexpr std::uint8_t kSelectProfileSubKind = 2;

// A message box as the user sees it.
struct Box {
  std::string title;
  std::string text;
  std::string button;
  bool operator==(const Box&) const = default;
};
// Prints a box as title, text and button, so a failed comparison of boxes shows readable values in
// the gtest message.
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.title << ": " << b.text << " [" << b.button << "]";
}

// The page bench with the texts of the exchange messages and repeatable stamps.
class MenuBench : public PageBench {
 public:
  MenuBench() {
    // Set before Start, so the stamps the page makes take their seeds from nextSeed; the lambda
    // captures this, which is why the destructor clears it again.
    SetProfileStampSeedSource([this] { return nextSeed++; });
    page.languageTexts.push_back({"Error", kErrorTitle});
    page.languageTexts.push_back({"ImportErr", kImportError});
    Start();
  }
  // Clears the seed source so that no later stamp calls back into this destroyed bench.
  ~MenuBench() { SetProfileStampSeedSource({}); }

  fs::path ConfigFile() const { return DeviceFolder() / "Config" / kMouseConfigFileName; }
  fs::path FactoryFile() const { return DeviceFolder() / "Config" / kResetMouseConfigFileName; }
  fs::path Description() const { return DeviceFeatureFile(DeviceFolder()); }
  // An absent or unreadable file reads as the text "<missing>", so comparing contents also catches
  // a file that vanished, with no separate existence check.
  std::string Read(const fs::path& file) const { return ReadWholeFile(file).value_or("<missing>"); }

  // Opens the More menu and clicks an item, as the user does.
  bool ChooseMenuItem(std::string_view item) {
    // The menu exists only after the More button's click creates it; a failed click or a null menu
    // returns false, so callers can ASSERT on the result.
    if (!ui.Click(window, "btn_Mouse_More")) return false;
    CMenuWnd* menu = page.moreMenu.get();
    return menu && ui.Click(*menu, item);
  }
  // A key function, saved as the apply button saves it.
  void EditAndSave() {
    // Sets key 3 of profile 0 to kMute in the record and saves it, so the configuration file then
    // holds a value the import test shows the starting record does not have.
    Record().keyMaps[0][KeyButtonName(kEditedKey)].functionCode = kMute;
    page.SaveAll();
  }
  std::array<int, kStampCount> FileStamps() const {
    std::array<int, kStampCount> stamps{};
    // The stamps sit in the RANDOM section of the description file under the keys Profile0,
    // Profile1 and so on.
    for (int n = 0; n < kStampCount; ++n)
      stamps[n] = IniReadInt(Description(), "RANDOM", "Profile" + std::to_string(n));
    return stamps;
  }
  std::vector<Box> BoxesShown() const {
    std::vector<Box> boxes;
    // Walks every window in z-order and keeps only the message boxes; a missing control reads as
    // an empty string, so the Box can still be compared.
    for (const WindowHandle handle : WindowRegistry::WindowsInZOrder()) {
      auto* box = dynamic_cast<CMsgWnd*>(WindowRegistry::Lookup(handle));
      if (!box) continue;
      const auto text = [&](std::string_view name) {
        const CControlUI* control = box->GetPaintManager().FindControl(name);
        return control ? control->GetText() : std::string();
      };
      boxes.push_back({text("MessageTitle"), text("MessageText"), text("cancel_btn")});
    }
    return boxes;
  }
  // Successful sets of command 2 with a sub-kind since the wire was last cleared.
  int DeviceParamSets(std::uint8_t subKind) {
    // Counts under wireMutex, the same lock ClearWire holds while it empties the log.
    std::lock_guard lock(wireMutex);
    int count = 0;
    for (const WireExchange& e : wire)
      count += e.event == WireEvent::kSet && e.report[3] == kDeviceParamCommand && e.report[5] == subKind;
    return count;
  }
  // Each write of the whole profile begins by selecting it on the mouse.
  int FullWrites() { return DeviceParamSets(kSelectProfileSubKind); }
  void ClearWire() {
    std::lock_guard lock(wireMutex);
    wire.clear();
  }
  std::array<std::uint16_t, kStampCount> MouseStamps() const {
    const auto bytes = mouse.State().profileStamps;
    std::array<std::uint16_t, kStampCount> stamps{};
    for (int k = 0; k < kStampCount; ++k)
      stamps[k] = static_cast<std::uint16_t>(bytes[2 * k] << 8 | bytes[2 * k + 1]);
    return stamps;
  }

  // The first seed is 1 and each stamp request takes the next one, so every bench gets the same
  // sequence of seeds.
  std::uint32_t nextSeed = 1;
};

// Joins the gtest fixture and the bench, so TEST_F bodies use the bench's members directly.
class ConfigMenuTest : public ::testing::Test, public MenuBench {};

// Collects every open menu window; the first test uses it to check that a second click opens no
// second menu.
std::vector<CMenuWnd*> OpenMenus() {
  std::vector<CMenuWnd*> menus;
  for (const WindowHandle handle : WindowRegistry::WindowsInZOrder())
    if (auto* menu = dynamic_cast<CMenuWnd*>(WindowRegistry::Lookup(handle))) menus.push_back(menu);
  return menus;
}

// The bench's menu skin: three items of 24 pixels inside insets of 4 above and below, 120 wide.
TEST_F(ConfigMenuTest, TheMenuOpensBelowItsButtonInsideTheWindowOnceAndNotWhileAMacroEditIsWritten) {
  window.MoveWindow(100, 300, 990, 690);
  // While keysOnlyWrite is set, a click on More opens no menu; the flag is cleared before the real
  // opening.
  page.keysOnlyWrite = true;
  ASSERT_TRUE(ui.Click(window, "btn_Mouse_More"));
  EXPECT_TRUE(OpenMenus().empty());
  page.keysOnlyWrite = false;

  ASSERT_TRUE(ui.Click(window, "btn_Mouse_More"));
  // The second click must not add a menu: exactly one stays open, and it is the page's moreMenu.
  ASSERT_TRUE(ui.Click(window, "btn_Mouse_More"));
  const std::vector<CMenuWnd*> menus = OpenMenus();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], page.moreMenu.get());
  const RECT button = Control("btn_Mouse_More")->GetPos();
  const POINT corner = window.ClientToScreen({button.left, button.bottom});
  const RECT shown = menus[0]->GetWindowRect();
  // From the bench's skin the menu is 120 wide and 4 + 3 × 24 + 4 = 80 high, with its top left
  // corner at the button's bottom left corner in screen coordinates.
  EXPECT_EQ(shown, (RECT{corner.x, corner.y, corner.x + 120, corner.y + 80}));
  const RECT main = window.GetWindowRect();
  EXPECT_TRUE(shown.left >= main.left && shown.right <= main.right && shown.top >= main.top &&
              shown.bottom <= main.bottom)
      << "inside the window";
}

TEST_F(ConfigMenuTest, ExportWritesTheSavedConfigurationWithTheDeviceNameAndACancelWritesNothing) {
  EditAndSave();
  const fs::path target = Program() / "saved.Mouse.Config";
  // The first Export's dialog is cancelled with nullopt and writes nothing; the second Export gets
  // target as its answer.
  dialogs.answers = {std::nullopt, FileDialogResult{target}};
  ASSERT_TRUE(ChooseMenuItem("Export"));
  EXPECT_FALSE(fs::exists(target));
  ASSERT_TRUE(ChooseMenuItem("Export"));
  const Json exported = Json::parse(Read(target), nullptr, false);
  EXPECT_EQ(exported["MouseName"], Json::array({77, 111, 117, 115, 101, 65}));  // "MouseA"
  Json saved = Json::parse(Read(ConfigFile()));
  // The export differs from the saved file only by its MouseName, so that field is copied into
  // saved before the two documents are compared whole.
  saved["MouseName"] = exported["MouseName"];
  EXPECT_EQ(exported, saved);
  EXPECT_TRUE(BoxesShown().empty());
  // Export only reads: it shows no box and starts no write to the mouse.
  EXPECT_EQ(FullWrites(), 0);
}

TEST(ConfigMenu, AnImportTakesOnlyAConfigurationOfThisMouseAndThenWritesItWhole) {
  struct Case {
    const char* name;
    std::optional<std::string> mouseName;  // the exchange file's; none: the dialog is cancelled
    bool accepted;
  };
  for (const Case& c : {Case{"cancelled", std::nullopt, false}, Case{"another mouse", "MouseB", false},
                        Case{"this mouse, other case", "mOUSEa", true}}) {
    SCOPED_TRACE(c.name);
    MenuBench bench;
    // The exchange file holds the configuration with an edited key.
    const std::string before = bench.Read(bench.ConfigFile());
    Json exchange = Json::parse(before);
    exchange["mouseconfig"]["mousekey"][KeyButtonName(kEditedKey)][0] = kMute;
    if (c.mouseName) {
      Json units = Json::array();
      // MouseName is stored as an array of UTF-16 code units, one integer for each unit.
      for (const char16_t unit : Utf8ToUtf16(*c.mouseName)) units.push_back(static_cast<int>(unit));
      exchange["MouseName"] = units;
    }
    const fs::path file = bench.Program() / "in.Mouse.Config";
    ASSERT_TRUE(AtomicWriteFile(file, exchange.dump(4)));
    // In the cancelled case no answer is queued, yet the dialog is still requested once, as the
    // check after the click requires.
    if (c.mouseName) bench.dialogs.answers = {FileDialogResult{file}};
    const auto stampsBefore = bench.FileStamps();
    // Clears the log so the wire checks see only what the import sends.
    bench.ClearWire();

    ASSERT_TRUE(bench.ChooseMenuItem("Import"));
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(bench.dialogs.requests.size(), 1u);
    // In no case does an import post a macro bindings notice, and it leaves deviceBusy released
    // afterwards.
    EXPECT_TRUE(bench.MessagesOf(WM_MacroBindingsChanged).empty());
    EXPECT_FALSE(bench.page.deviceBusy);
    const KeyEntry& key = bench.Record().keyMaps[0].at(KeyButtonName(kEditedKey));
    if (c.accepted) {
      EXPECT_EQ(key.functionCode, kMute);
      // An accepted import writes the whole profile once, renews every stamp in the description
      // file and puts the imported key action on the mouse.
      EXPECT_EQ(bench.FullWrites(), 1);
      for (int n = 0; n < kStampCount; ++n) EXPECT_NE(bench.FileStamps()[n], stampsBefore[n]) << n;
      EXPECT_EQ(bench.mouse.State().profiles[0].keyActions[kEditedKey], FixedKeyAction(kMute));
      EXPECT_TRUE(bench.BoxesShown().empty());
    } else {
      EXPECT_NE(key.functionCode, kMute);
      EXPECT_EQ(bench.Read(bench.ConfigFile()), before);
      EXPECT_EQ(bench.FileStamps(), stampsBefore);
      // A refused import sends nothing to the mouse and keeps the file and the stamps as they
      // were.
      EXPECT_TRUE(bench.wire.empty());
      const std::vector<Box> refusal{{kErrorTitle, kImportError, "OK"}};
      // A cancel shows no box; a file from another mouse shows only the import error.
      EXPECT_EQ(bench.BoxesShown(), c.mouseName ? refusal : std::vector<Box>{});
    }
  }
}

// An exchange file of this mouse as a user may have edited it by hand.
struct EditedExchange {
  Json document;
  int mode;  // profile 0's lighting mode
  Json& Config() { return document["mouseconfig"]; }
  Json& Dpi() { return Config()["mouseadv"][0]; }
  Json& Led() { return Config()["mouseled"][0][mode]; }
};
EditedExchange ExchangeOf(MenuBench& bench) {
  EditedExchange exchange{Json::parse(bench.Read(bench.ConfigFile())), 0};
  // The mode index comes from curselmode in profile 0's first lighting entry and is read before
  // any edit.
  exchange.mode = exchange.Config()["mouseled"][0][0]["curselmode"].get<int>();
  exchange.document["MouseName"] = Json::array({77, 111, 117, 115, 101, 65});  // "MouseA"
  return exchange;
}

// Every imported value goes through the ranges a load applies: the record, the control showing it,
// the file after the import's write and the mouse then hold the same value.
TEST(ConfigMenu, AnImportedValueOutOfItsRangeIsBroughtIntoItForThePageTheFileAndTheMouse) {
  struct Case {
    const char* name;
    std::function<Json&(EditedExchange&)> field;
    int value;
    int becomes;
    std::function<int(MenuBench&)> shown;
  };
  const auto selected = [](const char* group) {
    // Each reader returns what the window shows as an int, so it can be compared with the case's
    // becomes value.
    return [group](MenuBench& b) { return GetSelectedOptionIndex(b.window.GetPaintManager(), group); };
  };
  const auto labelValue = [](const char* label) {
    return [label](MenuBench& b) { return ParseCInt(b.Control(label)->GetText()); };
  };
  const auto checked = [](const char* box) {
    return [box](MenuBench& b) { return b.ControlAs<CCheckBoxUI>(box)->GetCheck() ? 1 : 0; };
  };
  // Values out of range do not all go the same way: a fire interval of 999 becomes 255 and a
  // brightness of 9 becomes 5, while a report rate of -3 or 9, a direction of 7 and a mode of 20
  // become 0, and enable flags of 5 or -2 become 1.
  for (const Case& c : {
           Case{"report rate below", [](EditedExchange& e) -> Json& { return e.Dpi()["rateusbvalue"]; }, -3,
                0, selected("MouseUsbRate")},
           Case{"report rate above", [](EditedExchange& e) -> Json& { return e.Dpi()["rateusbvalue"]; }, 9, 0,
                selected("MouseUsbRate")},
           Case{"fire interval above", [](EditedExchange& e) -> Json& { return e.Dpi()["firevalue"]; }, 999,
                255, labelValue("lab_MouseAdv_FireValue")},
           Case{"a level's enable flag",
                [](EditedExchange& e) -> Json& { return e.Dpi()["ctrl_MouseAdv_Dpi2"][0]; }, 5, 1,
                checked("chk_MouseAdv_PDIEn2")},
           Case{"brightness above", [](EditedExchange& e) -> Json& { return e.Led()["brightnessvalue"]; }, 9,
                5, labelValue("label_MouseLed_BrightValText")},
           Case{"speed below", [](EditedExchange& e) -> Json& { return e.Led()["frequencyvalue"]; }, -1, 1,
                labelValue("label_MouseLed_SpeedValText")},
           Case{"direction", [](EditedExchange& e) -> Json& { return e.Led()["directionsel"]; }, 7, 0,
                selected("MouseDirect")},
           Case{"a colour's enable flag",
                [](EditedExchange& e) -> Json& { return e.Led()["ctrl_MouseLed_Col2"][0]; }, -2, 1,
                checked("chk_MouseLed_ColEn2")},
           Case{"lighting mode",
                [](EditedExchange& e) -> Json& { return e.Config()["mouseled"][0][0]["curselmode"]; }, 20, 0,
                [](MenuBench& b) { return b.ControlAs<CComboUI>(kLedModeComboName)->GetCurSel(); }},
       }) {
    SCOPED_TRACE(c.name);
    MenuBench bench;
    EditedExchange exchange = ExchangeOf(bench);
    // Writes through the reference the case's accessor returns, so only that one field of the
    // exchange document changes.
    c.field(exchange) = c.value;
    const fs::path file = bench.Program() / "edited.Mouse.Config";
    ASSERT_TRUE(AtomicWriteFile(file, exchange.document.dump(4)));
    bench.dialogs.answers = {FileDialogResult{file}};

    ASSERT_TRUE(bench.ChooseMenuItem("Import"));
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(bench.BoxesShown().empty());
    // The file and the record are read through the same accessors with the mode taken before the
    // edit, so c.field finds the same place in each document.
    EditedExchange saved{Json::parse(bench.Read(bench.ConfigFile())), exchange.mode};
    EXPECT_EQ(c.field(saved), c.becomes) << "the file";
    EditedExchange recorded{bench.Record().ToJson(), exchange.mode};
    EXPECT_EQ(c.field(recorded), c.becomes) << "the record";
    EXPECT_EQ(c.shown(bench), c.becomes) << "the window";
    // MouseAfterFullWrite gives the state a full write of the record would leave; matching it in
    // profile 0 and in the report rate shows the brought-in values reached the mouse.
    const SimMouseState written = bench.MouseAfterFullWrite(bench.Record());
    EXPECT_EQ(bench.mouse.State().profiles[0], written.profiles[0]) << "the mouse";
    EXPECT_EQ(bench.mouse.State().reportRate, written.reportRate) << "the mouse's report rate";
  }
}

// Whatever the chosen file holds or however it fails to be read, the refusal says why.
TEST(ConfigMenu, AFileThatIsNoConfigurationOfThisMouseIsRefusedWithTheImportErrorText) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: a path that cannot be read
  };
  // Each content fails at a different point: text that is not JSON, an empty file, bytes that are
  // not text, JSON without MouseName, and no file at all; all of them must end in the same box.
  for (const Case& c : {Case{"a text file", "MouseA settings\n"}, Case{"an empty file", ""},
                        Case{"random bytes", std::string("\x8f\x00\xff\x13\xc3(", 6)},
                        Case{"JSON without the mouse's name", "{\"mouseconfig\": {}}"},
                        Case{"a file that cannot be read", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    MenuBench bench;
    const std::string before = bench.Read(bench.ConfigFile());
    const fs::path file = bench.Program() / "chosen.Mouse.Config";
    // In the unreadable case no file is written, so the dialog hands back a path that does not
    // exist.
    if (c.content) ASSERT_TRUE(AtomicWriteFile(file, *c.content));
    bench.dialogs.answers = {FileDialogResult{file}};
    ASSERT_TRUE(bench.ChooseMenuItem("Import"));
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(bench.BoxesShown(), (std::vector<Box>{{kErrorTitle, kImportError, "OK"}}));
    EXPECT_EQ(bench.Read(bench.ConfigFile()), before);
    EXPECT_FALSE(bench.page.deviceBusy);
  }
}

TEST(ConfigMenu, AnOpenChooserShowsTheKeysBindingAfterImportAndReset) {
  for (const char* item : {"Import", "Reset"}) {
    SCOPED_TRACE(item);
    MenuBench bench;
    Json exchange = Json::parse(bench.Read(bench.ConfigFile()));
    exchange["mouseconfig"]["mousekey"][KeyButtonName(kEditedKey)][0] = kMute;
    Json mouseName = Json::array();
    // Builds the MouseName array from the UTF-16 units of MouseA, as the import's name check reads
    // it.
    for (const char16_t unit : std::u16string_view(u"MouseA")) mouseName.push_back(static_cast<int>(unit));
    exchange["MouseName"] = mouseName;
    const fs::path file = bench.Program() / "in.Mouse.Config";
    ASSERT_TRUE(AtomicWriteFile(file, exchange.dump(4)));
    bench.dialogs.answers = {FileDialogResult{file}};
    if (std::string_view(item) == "Reset") bench.EditAndSave();  // the factory file has key 3 backward
    // Opens key 3's chooser before the operation runs, so the test sees whether the open chooser
    // follows the binding changed under it.
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(kEditedKey)));

    ASSERT_TRUE(bench.ChooseMenuItem(item));
    ASSERT_TRUE(bench.Settle());
    // The chooser must show the item for the binding the operation put on key 3, not the one it
    // showed when it was opened.
    EXPECT_EQ(bench.ShownItem(),
              std::string_view(item) == "Import" ? "ItemValue36_Mute" : "ItemValue4_Backward");
  }
}

TEST_F(ConfigMenuTest, ResetBringsBackTheFactoryConfigurationOptionsAndListsAndWritesItWhole) {
  EditAndSave();
  // Changes a gear and saves the DPI tables, so the reset also has DPI lists to put back.
  Record().dpiProfiles[1].levels[2].gear = 9;
  page.config.SaveConfigAndDpiTables();  // other DPI lists than the factory ones
  // Set holds the user's options and Reset their factory values; here Set's SleepTime differs from
  // its reset value, and Reset's PDTime becomes 25 while Set holds 45.
  ASSERT_TRUE(IniWriteString(SetIni(), "Set", "SleepTime", "20"));
  ASSERT_TRUE(IniWriteString(SetIni(), "Set", "PDTime", "45"));
  ASSERT_TRUE(IniWriteString(SetIni(), "Set", "SavePowerSelect", "0"));
  ASSERT_TRUE(IniWriteString(SetIni(), "Reset", "PDTime", "25"));
  // Marks two macros as used; after the reset only key 1 is left.
  ASSERT_TRUE(IniWriteString(Description(), "MacUsed", "0", "1"));
  ASSERT_TRUE(IniWriteString(Description(), "MacUsed", "1", "1"));
  const auto stampsBefore = FileStamps();
  // Handles pending messages first, so the message check sees only what the reset posts.
  loop.PumpPending();
  window.messages.clear();
  ClearWire();

  ASSERT_TRUE(ChooseMenuItem("Reset"));
  ASSERT_TRUE(Settle());

  PageBench fresh;  // the factory configuration, loaded and written whole to a mouse of its own
  // with the options Reset put into res/Set.ini (the page takes them into the record)
  fs::copy_file(SetIni(), fresh.SetIni(), fs::copy_options::overwrite_existing);
  // Starts only after the copy, so the fresh page loads the options the reset left in Set.ini.
  fresh.Start();
  ASSERT_TRUE(fresh.page.StartApplyWorker(ApplyScope::kFullProfile));
  ASSERT_TRUE(fresh.Settle());
  // The reset must equal a page that loaded the factory configuration fresh and wrote it whole, in
  // the record, in the mouse's profile and in the saved file.
  EXPECT_EQ(Record().ToJson(), fresh.Record().ToJson());
  EXPECT_EQ(mouse.State().profiles[0], fresh.mouse.State().profiles[0]);
  EXPECT_EQ(Read(ConfigFile()), Read(fresh.DeviceFolder() / "Config" / kMouseConfigFileName));

  for (int p = 0; p < kProfileCount; ++p) {
    // Each profile's ChipReset4 entry is set back to its profile_reset twin.
    EXPECT_EQ(IniReadString(Description(), "ChipReset4", "profile" + std::to_string(p)),
              IniReadString(Description(), "ChipReset4", "profile_reset" + std::to_string(p)));
  }
  // Set's SleepTime takes its reset value, while Set's PDTime and SavePowerSelect stay as they
  // were; the record still takes PDTime 25 from the Reset section.
  EXPECT_EQ(IniReadString(SetIni(), "Set", "SleepTime"), IniReadString(SetIni(), "Reset", "SleepTime"));
  EXPECT_EQ(IniReadString(SetIni(), "Set", "PDTime"), "45");
  EXPECT_EQ(IniReadString(SetIni(), "Set", "SavePowerSelect"), "0");
  EXPECT_EQ(Record().PDTime, 25);
  EXPECT_EQ(Record().SleepTime, IniReadInt(SetIni(), "Reset", "SleepTime"));
  EXPECT_EQ(IniKeyNames(Description(), "MacUsed"), std::vector<std::string>{"1"});

  const auto stamps = FileStamps();
  // Each stamp is renewed and nonzero, and the record holds the same values as the file.
  for (int n = 0; n < kStampCount; ++n) {
    EXPECT_NE(stamps[n], stampsBefore[n]) << n;
    EXPECT_NE(stamps[n], 0) << n;
    EXPECT_EQ(Record().profileStamps[n], stamps[n]) << n;
  }
  EXPECT_EQ(MouseStamps()[0], Record().profileStamps[0]);
  // The flag is clear because the full write delivered the stamps.
  EXPECT_FALSE(page.stampsRenewed);
  EXPECT_EQ(FullWrites(), 1);
  EXPECT_EQ(MessagesOf(WM_MacroBindingsChanged),
            (std::vector<BenchMessage>{{WM_MacroBindingsChanged, 1, 0}}));
  EXPECT_TRUE(BoxesShown().empty());
}

TEST(ConfigMenu, AFactoryConfigurationThatCannotBePutInPlaceLeavesTheFileAndTheRestOfTheResetRuns) {
  struct Case {
    const char* name;
    std::function<void(MenuBench&)> fault;
  };
  for (const Case& c : {
           Case{"factory file missing", [](MenuBench& b) { fs::remove(b.FactoryFile()); }},
           Case{"factory file not JSON",
                [](MenuBench& b) { AtomicWriteFile(b.FactoryFile(), "{\"mouseconfig\": "); }},
           Case{"configuration file not writable",
                [](MenuBench& b) {
                  // Replaces the page's file writer with one that fails on every call.
                  b.page.writeConfigFile = [](const fs::path&, std::string_view) { return false; };
                }},
       }) {
    SCOPED_TRACE(c.name);
    MenuBench bench;
    bench.EditAndSave();
    ASSERT_TRUE(IniWriteString(bench.SetIni(), "Set", "SleepTime", "20"));
    const std::string before = bench.Read(bench.ConfigFile());
    c.fault(bench);
    bench.ClearWire();

    // Handed to the page as the main window hands it: the write it starts waits for the loop, so
    // the file is seen before the write saves the record again.
    TNotifyUI reset = MenuClickNotification("Reset");
    bench.page.Notify(reset);
    // Straight after Notify the file is unchanged, because the factory configuration could not be
    // put in place.
    EXPECT_EQ(bench.Read(bench.ConfigFile()), before);
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(bench.Read(bench.ConfigFile()), before) << "the kept configuration is saved as it was";
    EXPECT_EQ(bench.BoxesShown(), (std::vector<Box>{{kErrorTitle, MousePageTexts().resetError, "OK"}}));
    // The rest of the reset still runs: SleepTime goes back to its reset value, and one full write
    // sends the kept configuration, with key 3 on kMute, to the mouse.
    EXPECT_EQ(IniReadString(bench.SetIni(), "Set", "SleepTime"),
              IniReadString(bench.SetIni(), "Reset", "SleepTime"));
    EXPECT_EQ(bench.FullWrites(), 1);
    EXPECT_EQ(bench.mouse.State().profiles[0].keyActions[kEditedKey], FixedKeyAction(kMute));
  }
}

TEST(ConfigMenu, ResetAndImportWhileAWriteRunsSayItAndChangeNothing) {
  for (const char* item : {"Reset", "Import"}) {
    SCOPED_TRACE(item);
    MenuBench bench;
    bench.EditAndSave();
    const std::string before = bench.Read(bench.ConfigFile());
    const std::string set = bench.Read(bench.SetIni());
    const auto stamps = bench.FileStamps();
    bench.loop.PumpPending();
    const size_t bindingsPosts = bench.MessagesOf(WM_MacroBindingsChanged).size();  // the save's
    bench.page.deviceBusy = true;  // as a running write holds it

    ASSERT_TRUE(bench.ChooseMenuItem(item));
    bench.loop.PumpPending();
    // The busy refusal comes before any file dialog opens.
    EXPECT_EQ(bench.BoxesShown(), (std::vector<Box>{{kErrorTitle, MousePageTexts().deviceBusy, "OK"}}));
    EXPECT_TRUE(bench.dialogs.requests.empty());
    EXPECT_TRUE(bench.page.deviceBusy) << "the running write keeps its hold";
    EXPECT_EQ(bench.Read(bench.ConfigFile()), before);
    EXPECT_EQ(bench.Read(bench.SetIni()), set);
    // Nothing the item would change has changed: the configuration, Set.ini, the stamps, the stamp
    // flag and the count of binding notices.
    EXPECT_EQ(bench.FileStamps(), stamps);
    EXPECT_FALSE(bench.page.stampsRenewed);
    EXPECT_EQ(bench.MessagesOf(WM_MacroBindingsChanged).size(), bindingsPosts);
    bench.page.deviceBusy = false;
  }
}

// A reset whose write fails halfway leaves the mouse without the new stamp: the flag stays, a
// one-part write adds no stamp, and the next full synchronisation writes everything again.
TEST_F(ConfigMenuTest, AResetWriteThatFailsHalfwayLeavesTheWholeProfileOwedToTheMouse) {
  // The write reads the mouse's profile and stamps, selects the profile, then sets the stamps:
  // those and the next four sets fail.
  mouse.FailNextSets(5, 3);
  ClearWire();
  ASSERT_TRUE(ChooseMenuItem("Reset"));
  ASSERT_TRUE(Settle());
  // No stamp set reached the mouse, its stamps read all zero, and stampsRenewed stays set to mark
  // them as still owed.
  EXPECT_EQ(DeviceParamSets(kStampSubKind), 0);
  EXPECT_EQ(MouseStamps(), (std::array<std::uint16_t, kStampCount>{}));
  EXPECT_TRUE(page.stampsRenewed);

  ClearWire();
  // A DPI table write sends only that part: no stamps and no full profile, so the flag stays set.
  window.PostMessage(WM_DeviceWrite, ReqDpiTable, 0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(DeviceParamSets(kStampSubKind), 0);
  EXPECT_EQ(FullWrites(), 0);
  EXPECT_TRUE(page.stampsRenewed);

  ClearWire();
  // This request leads to a full synchronisation, which writes the profile whole, sends the stamps
  // and clears the flag.
  window.PostMessage(WM_DeviceWrite, 0x82, 0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(FullWrites(), 1);
  EXPECT_GT(DeviceParamSets(kStampSubKind), 0);
  EXPECT_EQ(MouseStamps()[0], Record().profileStamps[0]);
  EXPECT_FALSE(page.stampsRenewed);
}

}  // namespace
}  // namespace mousecfg
