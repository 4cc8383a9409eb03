// The DPI toast the main window shows when the mouse changes its DPI: where, with what, when not,
// and after a skin change.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/progress.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/window_registry.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// The key message carries the level plus one: PressDpiKey(2) sends 3, and the toast shows level
// "3".
WPARAM DpiKey(int level) { return static_cast<WPARAM>(level + 1); }

// An effect library whose effects start and never finish, noting each.
class NotedEffect final : public IUIEffect {
 public:
  // Holds a reference, so the caller's vector must outlive every effect made for it.
  explicit NotedEffect(std::vector<std::pair<int, int>>& started) : started_(started) {}
  bool AppendAnimation(const EffectParams& params) override {
    // Remembers the effect and direction of the last animation appended, which Animation records
    // when it starts.
    effect_ = {params.effect, params.direction};
    return true;
  }
  void ClearAllAnimation() override {}
  bool Animation(IUIEffectCallBack*, int) override {
    started_.push_back(effect_);
    return true;
  }

 private:
  std::vector<std::pair<int, int>>& started_;
  std::pair<int, int> effect_;
};

class DpiToastTest : public MainWindowTest {
 protected:
  // The factory module hands out a new NotedEffect for each request and deletes it on release, so
  // every started effect lands in started.
  DpiToastTest()
      : effects([this]() -> std::optional<UiEffectModule> {
          UiEffectModule module;
          module.getAnimation = [this]() -> IUIEffect* { return new NotedEffect(started); };
          module.releaseAnimation = [](IUIEffect** effect) { delete *effect; };
          module.getSupportAnimationType = [] { return 0; };
          return module;
        }) {}
  ~DpiToastTest() override { window.reset(); }  // its toast gives its effect back to the library
  void StartOnCable() {
    StartWith(true, false);
    // "Profile2" is given twice, so the toast's choice between the pairs shows in its text.
    Page().languageTexts = {{"Current DPI Position", "DPI level"},
                            {"profile1", "Profile 1"},
                            {"Profile2", "Profile 2"},
                            {"Profile2", "Second profile"}};
  }
  CPopPush* Toast() { return window->dpiToast.get(); }
  std::string Text(std::string_view name) { return Toast()->GetPaintManager().FindControl(name)->GetText(); }
  void PressDpiKey(int level) {
    window->SendMessage(WM_DeviceDpiKey, DpiKey(level), kCableRecord);
    loop.PumpPending();
  }

  std::vector<std::pair<int, int>> started;
  UiEffectManager effects;
};

TEST_F(DpiToastTest, TheFirstDpiKeyShowsTheToastAtTheCornerWithTheLevelTheDpiAndTheMouse) {
  StartOnCable();
  ASSERT_NE(Toast(), nullptr);
  EXPECT_FALSE(Toast()->IsWindowVisible());
  // The focus is taken before the toast appears, so the toast can be shown not to take it.
  const WindowHandle focus = loop.GetFocusWindow();
  PressDpiKey(2);
  ASSERT_TRUE(Toast()->IsWindowVisible());
  // The toast's rectangle is fixed in screen coordinates.
  EXPECT_EQ(Toast()->GetWindowRect(), (RECT{1660, 920, 1920, 1040}));
  EXPECT_EQ(started, (std::vector<std::pair<int, int>>{{7, 1}}));
  const int gear = window->CurrentProfileDpi(2);
  EXPECT_EQ(Text("dpilevel"), "3");
  EXPECT_EQ(Text("dpivalue"), Page().GetDpiGearText(gear));
  EXPECT_EQ(Text("dev_name"), "MouseA");
  EXPECT_EQ(Text("DPIText"), "DPI level");
  EXPECT_EQ(Text("curmode"), "Profile 1");
  auto* bar = dynamic_cast<CProgressUI*>(Toast()->GetPaintManager().FindControl("slider_dpi"));
  EXPECT_EQ(bar->GetValue(), gear);
  EXPECT_EQ(bar->GetMaxValue(), Record().DPI_GEAR_NUM);
  EXPECT_EQ(loop.GetFocusWindow(), focus);

  Record().curporfile = 1;  // the last pair of an id wins
  // A reported DPI change rewrites the shown value with the reported number, along with the
  // profile name.
  window->Devices().Reports().ReportedDpi = 2000;
  window->SendMessage(WM_DeviceDpiChanged, 0, kCableRecord);
  EXPECT_EQ(Text("curmode"), "Second profile");
  EXPECT_EQ(Text("dpivalue"), "2000");
  // Two seconds later, the toast has hidden itself.
  Advance(Millis(2000));
  EXPECT_FALSE(Toast()->IsWindowVisible());
}

TEST_F(DpiToastTest, WithTheToastTurnedOffADpiKeyOnlySelectsTheLevel) {
  StartOnCable();
  // With DpiPopEn at 0, the key still selects level 3 but the toast stays hidden.
  WriteSet("DpiPopEn", "0");
  PressDpiKey(3);
  EXPECT_EQ(Record().dpiProfiles[0].cruseldpi, 3);
  EXPECT_FALSE(Toast()->IsWindowVisible());
}

TEST_F(DpiToastTest, WithoutTheToastsSkinDpiKeysStillSelectLevels) {
  // Both skins' toast files are removed, so no toast is built at all.
  for (const char* skin : {"res/res_black/poppush.xml", "res/res_white/poppush.xml"})
    fs::remove(Program() / skin);
  StartOnCable();
  EXPECT_EQ(Toast(), nullptr);
  PressDpiKey(3);
  EXPECT_EQ(Record().dpiProfiles[0].cruseldpi, 3);
}

TEST_F(DpiToastTest, AfterASkinChangeTheNextKeyShowsANewToast) {
  StartOnCable();
  PressDpiKey(1);
  const WindowHandle old = Toast()->GetHWND();
  UiDriver ui{loop};
  ASSERT_TRUE(ui.Click(*window, "ChangeSkin"));
  // The skin change destroys the old toast window, and a new toast takes its place.
  EXPECT_FALSE(WindowRegistry::IsWindow(old));
  ASSERT_NE(Toast(), nullptr);
  PressDpiKey(2);
  EXPECT_TRUE(Toast()->IsWindowVisible());
  EXPECT_EQ(Text("dpilevel"), "3");
}

}  // namespace
}  // namespace mousecfg
