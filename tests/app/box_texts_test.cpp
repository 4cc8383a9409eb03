// Every kind of box the program shows, with the English language file's texts: each has a title
// and a text, never an empty box.
#include <gtest/gtest.h>

#include "config/files/mouse_config_file.h"
#include "main_window_fixture.h"
#include "platform/ini/ini_snapshot.h"
#include "sim/sim_ble_library.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// The language file is read from the source resource folder, so the checks follow whatever texts
// lan_en.ini holds.
const fs::path kEnglish = fs::path(MOUSECFG_SOURCE_RES) / "Language" / "lan_en.ini";

class BoxTextsTest : public MainWindowTest {
 protected:
  // Starts the main window with the texts of lan_en.ini's [Mouse] section, as the program hands
  // them to the mouse page.
  void StartInEnglish() {
    // The window gets the fake boxes, so each box it shows is recorded in boxes.shown instead of
    // being displayed.
    window = std::make_unique<COrvMainWnd>(MainWindowBench::Setup(boxes));
    for (const auto& [id, text] : IniSnapshot::Read(kEnglish).Section("Mouse"))
      window->MousePage().languageTexts.emplace_back(id, text);
    Create(*window);
  }
  std::string English(std::string_view id) { return IniSnapshot::Read(kEnglish).String("Mouse", id); }
  void ChooseMenuItem(const char* item) {
    TNotifyUI click = MenuClickNotification(item);
    Page().Notify(click);
    loop.PumpPending();
  }
  // The last box shown, which the step must have shown.
  FakeMessageBoxes::Shown LastBox(size_t shownBefore) {
    // Fails the test when the step showed no box, but still returns an empty entry so that the
    // callers never read from an empty list.
    EXPECT_GT(boxes.shown.size(), shownBefore);
    return boxes.shown.empty() ? FakeMessageBoxes::Shown{} : boxes.shown.back();
  }
};

TEST_F(BoxTextsTest, EveryBoxKindHasATitleAndATextFromTheLanguageFile) {
  StartInEnglish();
  {
    SCOPED_TRACE("device state: no mouse");
    // Started with no mouse plugged in, the window shows the kept no-device box first.
    ASSERT_EQ(BoxKind(), DeviceMessageKind::kNoDevice);
    const auto box = LastBox(0);
    EXPECT_EQ(box.kind, FakeMessageBoxes::Shown::Kind::Kept);
    EXPECT_EQ(box.title, English("Tip"));
    EXPECT_EQ(box.text, English("NoDevice"));
  }
  PlugCable();
  loop.PumpPending();
  Advance(kDeviceChangeSettleTime);
  // Waits until the box is gone and the window has settled, so that each step starts from a
  // connected mouse.
  ASSERT_TRUE(PumpUntil([&] { return BoxKind() == DeviceMessageKind::kNone; }));
  ASSERT_TRUE(Settle());

  struct Step {
    const char* name;
    std::function<void()> act;
    std::string_view textId;  // empty: a fixed text
  };
  // A path under a folder that does not exist: import cannot read it and export cannot write to
  // it.
  const fs::path missing = Program() / "missing" / "chosen.Mouse.Config";
  const Step steps[] = {
      {"import of a file that cannot be read",
       [&] {
         dialogs.answers = {FileDialogResult{missing}};
         ChooseMenuItem("Import");
       },
       "ImportErr"},
      {"export to a folder that does not exist",
       [&] {
         dialogs.answers = {FileDialogResult{missing}};
         ChooseMenuItem("Export");
       },
       "ImportErr"},
      {"reset without a factory configuration",
       [&] {
         // Without the factory configuration file, Reset has nothing to restore and shows its
         // error.
         fs::remove(DeviceConfigFile(DeviceFolder(), kResetMouseConfigFileName));
         ChooseMenuItem("Reset");
         Settle();
       },
       "ResetErr"},
      {"busy",
       [&] {
         Page().deviceBusy = true;
         ChooseMenuItem("Import");
         Page().deviceBusy = false;
       },
       "DeviceBusy"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const size_t before = boxes.shown.size();
    step.act();
    const auto box = LastBox(before);
    EXPECT_FALSE(box.title.empty());
    EXPECT_FALSE(box.text.empty());
    // Steps with a fixed text are only checked for a title and a text that are not empty.
    if (!step.textId.empty()) {
      EXPECT_EQ(box.text, English(step.textId));
    }
  }
}

TEST_F(BoxTextsTest, TheBoxOfAGivenUpBluetoothLinkHasATitleAndAText) {
  SimMouse bleMouse{""};
  SimBleLibrary simBle{bleMouse};
  // Five planned failures run the startup attempts up to the box. The loop then advances second by
  // second, for at most a minute, until the kept box appears.
  simBle.FailNextConnects(5);
  ble = &simBle;
  StartInEnglish();
  for (int second = 0; second < 60 && !window->keptMessageBox.get(); ++second) Advance(Millis{1000});
  ASSERT_NE(window->keptMessageBox.get(), nullptr);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().kind, FakeMessageBoxes::Shown::Kind::Kept);
  EXPECT_EQ(boxes.shown.back().title, English("Tip"));
  EXPECT_FALSE(boxes.shown.back().text.empty());
  // The window goes first, while simBle, which ble points to, still exists.
  window.reset();
}

}  // namespace
}  // namespace mousecfg
