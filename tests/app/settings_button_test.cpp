// The main window's settings button: the settings window it opens over its overlay, what it hands
// the window, and what every way of closing the window leaves behind.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/edit.h"
#include "platform/dui/resource_manager.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/window_registry.h"
#include "ui/main_window_messages.h"
#include "ui/setting/setting_wnd.h"

namespace mousecfg {
namespace {

// A custom message as the main window got it, with the text it carried.
struct NotedMessage {
  // The custom message's id; the noting window keeps only ids from WM_USER up to just below
  // WM_APP.
  UINT message = 0;
  std::string text;
};

// The program's main window, noting the custom messages before handling them as ever.
class NotingMainWindow final : public COrvMainWnd {
 public:
  using COrvMainWnd::COrvMainWnd;
  // Every noted message in the order the window handled it, including those that arrive while the
  // settings window runs its modal loop; tests clear it to count one round at a time.
  std::vector<NotedMessage> messages;
  // Gives how many noted messages carry this id, so a test can check that a message came exactly
  // once.
  size_t Count(UINT message) const {
    return std::count_if(messages.begin(), messages.end(),
                         [&](const NotedMessage& m) { return m.message == message; });
  }

 protected:
  // Notes the message, then hands it to the base class with the same arguments and handled flag,
  // so the window still handles it as the unnoted window would.
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
    if (message >= WM_USER && message < WM_APP) {
      // Where the message carries no string payload the pointer is null, and an empty text is
      // noted instead.
      const auto* text = MessagePayload<std::string>();
      messages.push_back({message, text ? *text : std::string()});
    }
    return COrvMainWnd::HandleCustomMessage(message, wParam, lParam, handled);
  }
};

class SettingsButtonTest : public ::testing::Test, public MainWindowBench {
 protected:
  // Plugs the cable, then builds the noting window from the bench's boxes and creates it; Settle
  // must report success before a test clicks anything.
  void StartNoting() {
    PlugCable();
    auto made = std::make_unique<NotingMainWindow>(MainWindowBench::Setup(boxes));
    // The typed pointer is taken before ownership moves into window, and it stays valid for as
    // long as window holds the object.
    noting = made.get();
    window = std::move(made);
    Create(*window);
    EXPECT_TRUE(Settle());
  }
  // The tranWnd_setting control is the overlay that the tests expect to be shown only while the
  // settings window is open.
  bool OverlayShown() { return Control("tranWnd_setting")->IsVisible(); }

  UiDriver ui{loop};
  NotingMainWindow* noting = nullptr;
};

// The callback given to OnModal runs inside the settings window's modal loop, so every check sees
// the window while it is open; clicking btn_close there ends that loop, which lets the click on
// btn_set return.
TEST_F(SettingsButtonTest, TheButtonOpensTheSettingsOverTheOverlayWithTheMainWindowsState) {
  StartNoting();
  window->commonTexts = {{"Settings", "Einstellungen"}};
  window->CloseOption = 1;
  window->Remind = 0;
  window->redPointFlag = true;
  Record().chipIndex = 6;
  ui.OnModal([&](WindowImplBase& opened) {
    ui.Pump();
    auto& setting = dynamic_cast<Setting&>(opened);
    EXPECT_EQ(setting.GetOwner(), window->GetHWND());
    // ORing in WS_VISIBLE makes the check independent of whether the window has been shown yet, so
    // kMainWindowStyle must include that bit for the check to pass.
    EXPECT_EQ(setting.GetStyle() | WS_VISIBLE, kMainWindowStyle);
    EXPECT_EQ(setting.languageTexts, window->commonTexts);
    EXPECT_EQ(setting.chipIndex, 6);
    EXPECT_EQ(setting.closeOption, 1);
    EXPECT_EQ(setting.remind, 0);
    EXPECT_TRUE(setting.redPointFlag);
    EXPECT_TRUE(OverlayShown());
    // The main window stays disabled for as long as the modal settings window is up.
    EXPECT_FALSE(window->IsWindowEnabled());
    ASSERT_TRUE(ui.Click(opened, "btn_close"));
  });
  ASSERT_TRUE(ui.Click(*window, "btn_set"));
  // The click showed exactly one modal window.
  EXPECT_EQ(ui.ModalsShown(), (std::vector<std::string>{"setting|setting"}));
  // The shipped language 1 is the list's English item, chosen as the window loads.
  const auto chosen = std::find_if(noting->messages.begin(), noting->messages.end(),
                                   [](const NotedMessage& m) { return m.message == WM_LanguageChosen; });
  // Asserted first so the dereference below never reads past the end of the list.
  ASSERT_NE(chosen, noting->messages.end());
  EXPECT_EQ(chosen->text, "lan_en");
}

// keysOnlyWrite is set back to false at the end so the page is not left in the refusing state.
TEST_F(SettingsButtonTest, TheButtonIsRefusedWhileOnlyTheKeysAreBeingWritten) {
  StartNoting();
  Page().keysOnlyWrite = true;
  ASSERT_TRUE(ui.Click(*window, "btn_set"));
  EXPECT_TRUE(ui.ModalsShown().empty());
  EXPECT_FALSE(OverlayShown());
  Page().keysOnlyWrite = false;
}

// Each round opens the settings again and closes them another way: with the close button, with the
// update button on the about option, or with a direct Close using IDCANCEL.
TEST_F(SettingsButtonTest, EveryWayOfClosingGivesTheMainWindowBackItsOverlayAndTexts) {
  StartNoting();
  const std::function<void(WindowImplBase&)> closings[] = {
      [&](WindowImplBase& setting) { ASSERT_TRUE(ui.Click(setting, "btn_close")); },
      [&](WindowImplBase& setting) {
        ASSERT_TRUE(ui.Click(setting, "opt_about"));
        ASSERT_TRUE(ui.Click(setting, "btn_update"));
      },
      [&](WindowImplBase& setting) { setting.Close(IDCANCEL); },
  };
  for (size_t i = 0; i < std::size(closings); ++i) {
    SCOPED_TRACE(i);
    // Cleared each round so that the counts below hold for this round only.
    noting->messages.clear();
    ui.OnModal([&](WindowImplBase& setting) {
      ui.Pump();
      closings[i](setting);
    });
    ASSERT_TRUE(ui.Click(*window, "btn_set"));
    // Delivers what the closing posted before the checks look at the window, the overlay and the
    // messages.
    loop.PumpPending();
    // No window named setting is left once the settings have closed.
    EXPECT_EQ(WindowRegistry::FindWindow(std::nullopt, "setting"), kNoWindow);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(window->IsWindowEnabled());
    EXPECT_EQ(noting->Count(WM_SettingClosed), 1u);
    EXPECT_EQ(noting->Count(WM_RefreshLinkUi), 1u);
    // After closing, the resource manager's text lookup points back at the main window.
    EXPECT_EQ(CResourceManager::GetInstance().GetTextQueryInterface(), window.get());
  }
}

// A sleep time typed on the more option is written to the set file, sent to the main window once,
// shown on the mouse page and stored in the record.
TEST_F(SettingsButtonTest, ASleepTimeSetInTheSettingsShowsOnTheMousePageOnceTheyClose) {
  StartNoting();
  ui.OnModal([&](WindowImplBase& setting) {
    ui.Pump();
    ASSERT_TRUE(ui.Click(setting, "opt_more"));
    ASSERT_TRUE(ui.TypeText(setting, "Edit_Sleep_Time", "20"));
    ASSERT_TRUE(ui.Click(setting, "btn_close"));  // the edit loses the focus first
  });
  ASSERT_TRUE(ui.Click(*window, "btn_set"));
  EXPECT_TRUE(Settle());
  // The value is read back from the SleepTime key of the Set section.
  EXPECT_EQ(IniReadInt(SetIni(), "Set", "SleepTime"), 20);
  EXPECT_EQ(noting->Count(WM_SetSleepTime), 1u);
  EXPECT_EQ(Control("Value_Sleep_Time")->GetText(), "20");
  EXPECT_EQ(Record().SleepTime, 20);
}

}  // namespace
}  // namespace mousecfg
