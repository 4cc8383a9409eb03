// The mouse page's buttons that start something outside the page: the system's mouse settings, the
// on-screen keyboard of the key-function chooser and the colour picker.
#include <gtest/gtest.h>

#include <fstream>

#include "app/scoped_environment.h"
#include "mouse_page/page_bench.h"

namespace mousecfg {
namespace {

// Every test starts the main window once, then swaps the page's startProgram for a recorder, so a
// button's launch only appends its argument list to `started` and reports success to the page.
class PageButtonsTest : public PageTest {
 protected:
  PageButtonsTest() {
    Start();
    page.startProgram = [this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return true;
    };
  }
  // A folder holding an executable file of each name.
  static void PutPrograms(const fs::path& folder, const std::vector<std::string>& programs) {
    // Each name becomes a small shell script with owner read, write and execute rights, so a
    // search of PATH finds it as an executable; its content never runs because startProgram is
    // replaced.
    for (const std::string& program : programs) {
      std::ofstream(folder / program) << "#!/bin/sh\n";
      fs::permissions(folder / program, fs::perms::owner_all);
    }
  }

  // Clicks the button and sees it start `expected`; with nothing expected, the log says `why`.
  void ExpectStarted(std::string_view button, const std::vector<std::string>& expected,
                     std::string_view why) {
    // Cleared so that only this click's starts are compared, and stderr is captured because a
    // button that starts nothing says why only in the log.
    started.clear();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ui.Click(window, button));
    const std::string log = testing::internal::GetCapturedStderr();
    if (expected.empty()) {
      EXPECT_TRUE(started.empty());
      EXPECT_NE(log.find(why), std::string::npos) << log;
    } else {
      // Exactly one start is expected, with the whole argument list.
      EXPECT_EQ(started, std::vector<std::vector<std::string>>{expected});
    }
  }

  ScopedEnvironment env;
  std::vector<std::vector<std::string>> started;
};

TEST_F(PageButtonsTest, TheSystemsMouseSettingsOfTheCurrentDesktopComeFirst) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* desktop;
    Words onPath;
    Words started;  // empty: none
  };
  // The desktop picks the first choice: "ubuntu:GNOME" matches through its GNOME part, KDE prefers
  // kcmshell6 with kcm_mouse and falls back to kcmshell5 with "mouse", an empty desktop takes the
  // first program found, and GNOME with nothing on PATH starts nothing.
  const Words all = {"gnome-control-center", "kcmshell6", "kcmshell5", "xfce4-mouse-settings"};
  for (const Case& c :
       {Case{"GNOME", all, {"gnome-control-center", "mouse"}},
        Case{"ubuntu:GNOME", all, {"gnome-control-center", "mouse"}},
        Case{"KDE", all, {"kcmshell6", "kcm_mouse"}},
        Case{"KDE", {"kcmshell5", "gnome-control-center"}, {"kcmshell5", "mouse"}},
        Case{"XFCE", {"gnome-control-center", "xfce4-mouse-settings"}, {"xfce4-mouse-settings"}},
        Case{"", {"kcmshell5", "xfce4-mouse-settings"}, {"kcmshell5", "mouse"}}, Case{"GNOME", {}, {}}}) {
    SCOPED_TRACE(std::string(c.desktop) + " with " + std::to_string(c.onPath.size()) + " programs");
    TempDir folder;
    PutPrograms(folder.path(), c.onPath);
    // PATH is only the temporary folder, so just the programs the case put there can be found.
    env.Set("PATH", folder.path().string());
    env.Set("XDG_CURRENT_DESKTOP", std::string(c.desktop));
    // The settings button sits on the advanced tab, which is shown first.
    ASSERT_TRUE(ui.Click(window, "nav_MouseAdv"));
    ExpectStarted("btn_MouseAdv_Sysproperties", c.started, "no program for the system's mouse settings");
  }
}

TEST_F(PageButtonsTest, TheChoosersKeyboardButtonStartsTheFirstOnScreenKeyboardOnPath) {
  using Words = std::vector<std::string>;
  struct Case {
    Words onPath;
    Words started;  // empty: none
  };
  // With both on PATH onboard is started though florence is listed first, so the order of
  // preference is the page's own, not the folder's.
  for (const Case& c : {Case{{"onboard"}, {"onboard"}}, Case{{"florence"}, {"florence"}},
                        Case{{"florence", "onboard"}, {"onboard"}}, Case{{}, {}}}) {
    SCOPED_TRACE(std::to_string(c.onPath.size()) + " programs");
    TempDir folder;
    PutPrograms(folder.path(), c.onPath);
    env.Set("PATH", folder.path().string());
    // Clicking key 3 opens the chooser, whose keyboard button is then pressed.
    ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
    ExpectStarted("PopSoftKB", c.started, "no on-screen keyboard");
  }
}

TEST_F(PageButtonsTest, AColourButtonOpensThePickerOverTheMainWindowAndTakesItsColour) {
  // The answer is typed as "00FF80"; OK then gives it an opaque alpha, so the button should end
  // with 0xFF00FF80.
  const ColourPickerOpenings& picker = InstallColourPicker(0xFF00FF80);
  // The window is moved first, so the picker's expected rectangle depends on the main window's
  // position.
  window.MoveWindow(100, 50, 990, 690);
  // The picker's base colour is taken from the button's background colour.
  Control("btn_MouseAdv_Color2")->SetBkColor(0xFF123456);
  ASSERT_TRUE(ui.Click(window, "nav_MouseAdv"));
  ASSERT_TRUE(ui.Click(window, "btn_MouseAdv_Color2"));
  ASSERT_EQ(picker.opened.size(), 1u);
  EXPECT_EQ(picker.opened[0].first, 0xFF123456u);
  EXPECT_EQ(picker.opened[0].second, (RECT{510, 250, 884, 730}));
  EXPECT_EQ(window.GetPaintManager().GetFocus(), Control("btn_Mouse_Temp"));
  EXPECT_EQ(page.colourRequester, "btn_MouseAdv_Color2");
  EXPECT_EQ(Control("btn_MouseAdv_Color2")->GetBkColor(), 0xFF00FF80u);
}

TEST_F(PageButtonsTest, WithoutAPickerAColourButtonOnlySaysSo) {
  // Without a picker, the click only logs "no colour picker" and the button keeps 0xFF123456.
  page.colourPicker.reset();
  Control("btn_MouseAdv_Color2")->SetBkColor(0xFF123456);
  ASSERT_TRUE(ui.Click(window, "nav_MouseAdv"));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(ui.Click(window, "btn_MouseAdv_Color2"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no colour picker"), std::string::npos);
  EXPECT_EQ(Control("btn_MouseAdv_Color2")->GetBkColor(), 0xFF123456u);
}

}  // namespace
}  // namespace mousecfg
