// The DPI toast on its own: where and how long it shows, hovering, closing, the effects it plays
// with an effect library and without one, and the picture an effect is played on.
#include "ui/popups/pop_push.h"

#include <gtest/gtest.h>

#include "platform/dui/dui_test_support.h"
#include "platform/dui/progress.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/window_registry.h"
#include "platform/time/clock.h"

namespace mousecfg {
namespace {

using testing::SkinFolder;
using testing::TestWindow;

// A 260 by 120 toast; the tests expect it at the work area's bottom right, where 1920-260 = 1660
// and 1040-120 = 920.
constexpr const char* kToastSkin = R"(<Window size="260,120"><AnimLayout name="animlayout" inset="4,4,4,4">
    <HorizontalLayout height="24"><Label name="dev_name"/><Button name="btn_close" width="24"/></HorizontalLayout>
    <HorizontalLayout height="32"><Label name="DPIText" width="40"/><Label name="dpivalue" width="110"/>
      <Label name="dpilevel"/></HorizontalLayout>
    <Progress name="slider_dpi" height="6" min="0" max="100"/><Label name="curmode" height="20"/>
    </AnimLayout></Window>)";

// What the effect library was asked to do.
struct EffectLog {
  std::vector<std::pair<int, int>> started;  // effect, direction
  // A copy of the picture handed to the last started effect, width times height pixels.
  std::vector<DWORD> lastPixels;
  int released = 0;
  IUIEffectCallBack* running = nullptr;  // the control whose effect has not finished
};

class FakeEffect final : public IUIEffect {
 public:
  explicit FakeEffect(EffectLog& log) : log_(log) {}
  bool AppendAnimation(const EffectParams& params) override {
    pending_ = params;
    return true;
  }
  void ClearAllAnimation() override {}
  // Logs the parameters of the last AppendAnimation and reports the start at once. The finish is
  // left to the test, so the effect counts as running until FinishEffect or a direct
  // OnEffectFinished call.
  bool Animation(IUIEffectCallBack* callback, int) override {
    log_.started.emplace_back(pending_.effect, pending_.direction);
    log_.lastPixels.assign(pending_.pixels,
                           pending_.pixels + static_cast<size_t>(pending_.width) * pending_.height);
    callback->OnEffectStarted(0, 0);
    log_.running = callback;
    return true;
  }

 private:
  EffectLog& log_;
  EffectParams pending_;
};

// A library with every entry point, or without "ReleaseAnimation".
UiEffectModule FakeModule(EffectLog& log, bool complete = true) {
  UiEffectModule module;
  module.getAnimation = [&log]() -> IUIEffect* { return new FakeEffect(log); };
  // Without releaseAnimation the module is incomplete; the toast then runs unanimated, as
  // PopPushWithoutLibraryTest expects.
  if (complete) {
    // Counts each release, deletes the effect and nulls the caller's pointer.
    module.releaseAnimation = [&log](IUIEffect** effect) {
      ++log.released;
      delete *effect;
      *effect = nullptr;
    };
  }
  module.getSupportAnimationType = [] { return 0; };
  return module;
}

// Which library the loader yields: a full one, none (nullopt), or one lacking releaseAnimation.
enum class Library { kComplete, kMissing, kIncomplete };

class PopPushTest : public ::testing::Test {
 protected:
  // The loader captures this to reach log, which is declared before effects and so is built first.
  explicit PopPushTest(Library library = Library::kComplete)
      : effects([this, library]() -> std::optional<UiEffectModule> {
          if (library == Library::kMissing) return std::nullopt;
          return FakeModule(log, library == Library::kComplete);
        }) {
    skins.Write("poppush.xml", kToastSkin);
    skins.Write("main.xml", R"(<Window size="300,200"><VerticalLayout/></Window>)");
    // A 1920 by 1040 work area fixes the toast's corner.
    loop.SetWorkArea({0, 0, 1920, 1040});
    main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
    loop.PumpPending();
    // The main window is created and pumped first, so it holds the focus when the toast opens.
    toast = WindowRef<CPopPush>(CPopPush::Open());
  }
  ~PopPushTest() override {
    // Only a toast that is still open is destroyed; a test may already have destroyed it.
    if (CPopPush* open = toast.get()) open->DestroyWindow();
  }
  void Show(int level, const std::string& dpi) {
    toast->SetCaptions("DPI level", "Profile 2");
    // The last value goes to the level bar: level 3 gives 30.
    toast->ShowDpi({level, dpi, "MouseA", level * 10});
    loop.PumpPending();
  }
  void Wait(int ms) {
    clock.Advance(Millis(ms));
    loop.PumpPending();
  }
  // Needs both the toast's own shown state and a visible window.
  bool Shown() { return toast->IsShown() && toast->IsWindowVisible(); }
  std::string Text(std::string_view name) { return toast->GetPaintManager().FindControl(name)->GetText(); }
  void FinishEffect() {
    ASSERT_NE(log.running, nullptr);
    // Clears running before finishing, so a second FinishEffect without a new start fails the
    // assertion.
    std::exchange(log.running, nullptr)->OnEffectFinished(1, 0);
  }

  EffectLog log;
  UiEffectManager effects;
  ManualClock clock;
  MessageLoop loop{clock};
  SkinFolder skins;
  UiDriver ui{loop};
  TestWindow main{"Main", "main.xml"};
  WindowRef<CPopPush> toast;
};

TEST_F(PopPushTest, TheFirstChangeShowsTheToastAtTheCornerWithItsShowEffectAndTheFocusStays) {
  ASSERT_TRUE(toast);
  EXPECT_FALSE(toast->IsWindowVisible());
  Show(3, "1600");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toast->GetWindowRect(), (RECT{1660, 920, 1920, 1040}));
  EXPECT_EQ(log.started, (std::vector<std::pair<int, int>>{{7, 1}}));
  EXPECT_EQ(Text("dpilevel"), "3");
  EXPECT_EQ(Text("dpivalue"), "1600");
  EXPECT_EQ(Text("dev_name"), "MouseA");
  EXPECT_EQ(Text("DPIText"), "DPI level");
  EXPECT_EQ(Text("curmode"), "Profile 2");
  EXPECT_EQ(dynamic_cast<CProgressUI*>(toast->GetPaintManager().FindControl("slider_dpi"))->GetValue(), 30);
  EXPECT_EQ(loop.GetFocusWindow(), main.GetHWND());
}

// The hide waits two seconds after the last change, not the first. The toast is shown at 0 and
// changed at 1000, is still up at 2999 and is gone at 3000, with the hide effect played and timer
// 1 removed.
TEST_F(PopPushTest, TheToastGoesTwoSecondsAfterTheLastChangeAndKeepsNoTimer) {
  Show(1, "800");
  FinishEffect();
  Wait(1000);
  Show(2, "1600");
  EXPECT_EQ(log.started.size(), 1u);  // already up: no second show effect
  Wait(1999);
  EXPECT_TRUE(Shown());
  Wait(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(log.started.back(), (std::pair<int, int>{8, 0}));
  EXPECT_FALSE(loop.IsTimerSet(toast->GetHWND(), 1));
  FinishEffect();
  Show(3, "3200");  // placed again, with the show effect
  EXPECT_EQ(toast->GetWindowRect(), (RECT{1660, 920, 1920, 1040}));
  EXPECT_EQ(log.started.back(), (std::pair<int, int>{7, 1}));
}

// While hovered, the toast outlives 5000 ms; leaving starts the same two seconds.
TEST_F(PopPushTest, APointerRestingOnTheToastKeepsItUpUntilTwoSecondsAfterItLeaves) {
  Show(1, "800");
  ASSERT_TRUE(ui.Hover(*toast.get(), "dpivalue"));
  Wait(5000);
  EXPECT_TRUE(Shown());
  ui.Leave(*toast.get());
  Wait(1999);
  EXPECT_TRUE(Shown());
  Wait(1);
  EXPECT_FALSE(Shown());
  ui.Leave(*toast.get());  // the pointer leaving a toast that went starts nothing
  EXPECT_FALSE(loop.IsTimerSet(toast->GetHWND(), 1));
}

// Once the close button hides the toast, the window rect becomes all zero.
TEST_F(PopPushTest, TheCloseButtonHidesTheToastWithItsHideEffect) {
  Show(1, "800");
  FinishEffect();
  ASSERT_TRUE(ui.Click(*toast.get(), "btn_close"));
  EXPECT_FALSE(Shown());
  EXPECT_EQ(log.started.back(), (std::pair<int, int>{8, 0}));
  EXPECT_EQ(toast->GetWindowRect(), (RECT{0, 0, 0, 0}));
}

// The change arrives while the show effect runs: the texts update at once and no second effect
// starts.
TEST_F(PopPushTest, AChangeWhileAnEffectRunsShowsItsTextsAtOnceWithoutASecondEffect) {
  Show(1, "800");
  Wait(500);
  toast->HidePush();  // refused: the show effect still runs
  Show(2, "1600");
  EXPECT_EQ(Text("dpivalue"), "1600");
  EXPECT_EQ(log.started, (std::vector<std::pair<int, int>>{{7, 1}}));
}

TEST_F(PopPushTest, TheLevelBarTakesItsMaximum) {
  toast->SetDpiMax(6);
  EXPECT_EQ(dynamic_cast<CProgressUI*>(toast->GetPaintManager().FindControl("slider_dpi"))->GetMaxValue(), 6);
}

// Destroying the toast calls releaseAnimation exactly once.
TEST_F(PopPushTest, TheEffectObjectIsGivenBackWithTheToast) {
  toast->DestroyWindow();
  EXPECT_EQ(log.released, 1);
}

class PopPushWithoutLibraryTest : public PopPushTest, public ::testing::WithParamInterface<Library> {
 protected:
  PopPushWithoutLibraryTest() : PopPushTest(GetParam()) {}
};

// With a missing or incomplete library no effect is played, yet the toast still shows at the
// corner and goes after 2000 ms.
TEST_P(PopPushWithoutLibraryTest, TheToastShowsAndGoesUnanimated) {
  Show(1, "800");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toast->GetWindowRect(), (RECT{1660, 920, 1920, 1040}));
  Wait(2000);
  EXPECT_FALSE(Shown());
  Show(2, "1600");
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(log.started.empty());
}

INSTANTIATE_TEST_SUITE_P(Libraries, PopPushWithoutLibraryTest,
                         ::testing::Values(Library::kMissing, Library::kIncomplete));

// The picture an effect gets: what was drawn without alpha but in colour is made opaque, counted
// from the picture's own corner wherever the layout sits in its window.
TEST(AnimLayoutTest, ColouredPixelsWithoutAlphaBecomeOpaqueInThePicture) {
  EffectLog log;
  UiEffectManager effects([&log]() -> std::optional<UiEffectModule> { return FakeModule(log); });
  struct Case {
    DWORD drawn;
    DWORD handed;
  };
  const Case cases[] = {
      {0x00123456, 0xFF123456},  // transparent, coloured
      {0x00000000, 0x00000000},  // transparent black stays transparent
      {0x80FFFFFF, 0x80FFFFFF},  // already with alpha
  };
  std::vector<DWORD> drawn;
  for (const Case& c : cases) drawn.push_back(c.drawn);
  // The painter is set through the class, so it is cleared once the effect has started, before
  // other tests draw.
  CPaintManagerUI::SetControlPicturePainter([&](CPaintManagerUI&, CControlUI&, std::vector<DWORD>& pixels) {
    EXPECT_EQ(pixels.size(), 3u);
    pixels = drawn;
    return true;
  });
  ManualClock clock;
  MessageLoop loop{clock};
  CPaintManagerUI manager;
  auto* layout = new AnimLayout;
  manager.AttachDialog(layout);
  manager.EnsureLayout();
  // 13-10 = 3 wide and 21-20 = 1 high: the three pixels the painter expects.
  layout->SetPos({10, 20, 13, 21});
  EXPECT_TRUE(layout->StartAnimation(7, 1));
  CPaintManagerUI::SetControlPicturePainter(nullptr);
  std::vector<DWORD> handed;
  for (const Case& c : cases) handed.push_back(c.handed);
  EXPECT_EQ(log.lastPixels, handed);
  EXPECT_FALSE(layout->StartAnimation(8, 0));  // one at a time
  // Finishing the running effect frees the layout for the next one.
  log.running->OnEffectFinished(1, 0);
  EXPECT_TRUE(layout->StartAnimation(8, 0));
}

// The tag is matched in any case, but the interface only by its exact name, and other tags make
// nothing.
TEST(AnimLayoutTest, OnlyTheAnimLayoutTagInAnyCaseMakesOne) {
  for (const char* tag : {"AnimLayout", "animlayout", "ANIMLAYOUT"}) {
    std::unique_ptr<CControlUI> made(CreateAnimLayout(tag));
    ASSERT_NE(made, nullptr) << tag;
    EXPECT_EQ(made->GetClass(), "AnimLayoutUI");
    EXPECT_EQ(made->GetInterface("AnimLayout"), made.get());
    EXPECT_EQ(made->GetInterface("animlayout"), nullptr);
  }
  EXPECT_EQ(CreateAnimLayout("VerticalLayout"), nullptr);
}

}  // namespace
}  // namespace mousecfg
