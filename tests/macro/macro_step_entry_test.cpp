#include "macro/record/macro_step_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace mousecfg {
namespace {

using namespace MacroStepCode;
using namespace MacroStepState;

TEST(MacroStepText, EachKindOfStepReadsAsTheStepListShowsIt) {
  struct Case {
    uint8_t code, state;
    uint16_t x, y;
    const char* text;
  };
  const std::vector<Case> cases = {
      {StepMove, MoveLeftUp, 5, 7, "[←]:5,[↑]:7"},
      {StepMove, MoveLeftDown, 0, 1, "[←]:0,[↓]:1"},
      {StepMove, MoveRightUp, 65535, 2, "[→]:65535,[↑]:2"},
      {StepMove, MoveRightDown, 3, 4, "[→]:3,[↓]:4"},
      {StepMove, KeyDown, 3, 4, "[X]:error,[Y]:error"},
      {StepDpi, DpiSet, 1, 0, "[DPI]:200 "},
      {StepDpi, DpiSet, 4, 0, "[DPI]:800 "},
      {StepDpi, DpiSet, 0, 0, "[DPI]:800 "},
      {StepDpi, DpiSet, 16, 0, "[DPI]:800 "},
      {StepDpi, DpiSet, 8, 0, "[DPI]:1600 "},
      {StepDpi, DpiSet, 12, 0, "[DPI]:2400 "},
      {StepDpi, DpiSet, 15, 0, "[DPI]:4800 "},
      {StepDpi, DpiRestore, 3, 0, "[DPI]:返回执行前的值"},
      {StepDpi, KeyUp, 3, 0, "[DPI]:Error"},
      {StepLed, LedMode0, 2, 0, "LED  2 "},
      {StepLed, LedMode1, 2, 0, "LED  2"},
      {StepLed, LedMode2, 4, 0, "LED  4"},
      {StepLed, KeyDown, 2, 0, "[LED0/1/2]:error"},
      {StepDelay, 0, 0, 0, "[Delay]"},
      {4, KeyDown, 0, 0, "A"},
      {44, KeyUp, 0, 0, "Space"},
      {StepLeftButton, KeyDown, 0, 0, "Left Click"},
      {StepMiddleButton, KeyDown, 0, 0, "Middle Click"},
      {StepRightButton, KeyUp, 0, 0, "Right Click"},
      {StepWheel, 1, 0, 0, "Unknown Key"},
  };
  for (const auto& c : cases) {
    MacroRecord r;
    r.num = 1;
    r.macVal[0] = c.code;
    r.macSta[0] = c.state;
    r.extVal[0] = {c.x, c.y};
    EXPECT_EQ(MacroStepText(r, 0), c.text) << int(c.code) << "/" << int(c.state) << " x " << c.x;
  }
}

TEST(MacroStepText, EntryCarriesCodeStateAndDelay) {
  MacroRecord r;
  r.num = 2;
  r.macVal[1] = 5;
  r.macSta[1] = KeyUp;
  r.macDly[1] = 50000;
  EXPECT_EQ(MacroStepEntryAt(r, 1), (MacroStepEntry{5, "B", KeyUp, 50000}));
}

}  // namespace
}  // namespace mousecfg
