// The run indicator the mouse page shows for the apply worker, on a page that records its
// controls' visibility.
#include "pages/mouse/apply_indicator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "device/apply_fixture.h"

namespace mousecfg {
namespace {

using ApplyWorkerTest = ApplyTest;

TEST_F(ApplyWorkerTest, ProgressIndicatorShowsRingForFullRuns) {
  struct Case {
    ApplyProgress progress;
    std::map<std::string, bool> before, after;
  };
  // The starting visibility: every run control hidden, with only the setting overlay shown.
  const std::map<std::string, bool> hidden = {{"gif_vertical", false}, {"apply_progress", false},
                                              {"ring", false},         {"text_apply", false},
                                              {"tranWnd", false},      {"tranWnd_setting", true}};
  std::map<std::string, bool> ring = hidden;
  // A ring run shows the busy gif, the overlay, the ring and its text, and hides the setting
  // overlay.
  ring["gif_vertical"] = ring["tranWnd"] = ring["ring"] = ring["text_apply"] = true;
  ring["tranWnd_setting"] = false;
  std::map<std::string, bool> small = hidden;
  // A bar run shows only the gif and the small progress bar.
  small["gif_vertical"] = small["apply_progress"] = true;
  std::map<std::string, bool> allShown = ring;
  allShown["apply_progress"] = true;
  std::map<std::string, bool> allHidden = hidden;
  allHidden["tranWnd_setting"] = false;  // left as it was
  // kOff hides all five run controls. The setting overlay is left untouched, so from its hidden
  // state it stays hidden.
  const Case cases[] = {{ApplyProgress::kRing, hidden, ring},
                        {ApplyProgress::kBar, hidden, small},
                        {ApplyProgress::kOff, allShown, allHidden}};
  for (const Case& c : cases) {
    page.controls = c.before;
    ShowApplyIndicator(page, c.progress, ApplyOverlay::kFollows);
    EXPECT_EQ(page.controls, c.after) << static_cast<int>(c.progress);
  }
  page.controls.clear();
  ShowApplyIndicator(page, ApplyProgress::kRing, ApplyOverlay::kFollows);  // a skin without these controls
  // For a skin without these controls, none is added to the map.
  EXPECT_TRUE(page.controls.empty());
}

}  // namespace
}  // namespace mousecfg
