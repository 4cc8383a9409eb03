/*
 * Checks the program's control factory: the card tag VerticalLayoutEx is made only in that exact
 * spelling, other tags give nothing, and the lower-case animlayout tag gives an AnimLayout.
 */
#include "ui/program_controls.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/dui/anim_layout.h"
#include "platform/dui/vertical_layout_ex.h"

namespace mousecfg {
namespace {

TEST(ProgramControlsTest, TheCardTagIsMadeOnlyAsWritten) {
  std::unique_ptr<CControlUI> card(CreateProgramControl("VerticalLayoutEx"));
  EXPECT_NE(dynamic_cast<CVerticalLayoutExUI*>(card.get()), nullptr);
  for (std::string_view other : {"verticallayoutex", "VERTICALLAYOUTEX", "VerticalLayout", "Option"}) {
    std::unique_ptr<CControlUI> made(CreateProgramControl(other));
    EXPECT_EQ(made, nullptr) << other;
  }
  std::unique_ptr<CControlUI> anim(CreateProgramControl("animlayout"));
  EXPECT_NE(dynamic_cast<AnimLayout*>(anim.get()), nullptr);
}

}  // namespace
}  // namespace mousecfg
