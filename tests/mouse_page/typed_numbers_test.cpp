// Numbers typed into the page's numeric edits: a number is taken (brought into range), a text that
// is no number puts the value back and neither writes the mouse nor saves anything.
#include <gtest/gtest.h>

#include "config/files/mouse_config_file.h"
#include "mouse_page/mouse_parts.h"
#include "mouse_page/page_bench.h"

namespace mousecfg {
namespace {

constexpr const char* kDpiBox = "MouseAdv_Edit1";  // the sample's current level: 800 DPI
constexpr const char* kSleepBox = "Edit_Sleep_Time";
constexpr const char* kShippedSleepTime = "10";

struct TypedCase {
  const char* box;
  const char* typed;
  const char* shown;  // the edit's text afterwards
  bool written;       // sent to the mouse and saved
};

class TypedNumbersTest : public ::testing::Test, public PageBench {
 protected:
  std::string SavedDpiOfLevel1() {
    const Json saved = Json::parse(ReadWholeFile(DeviceFolder() / "Config" / kMouseConfigFileName).value());
    return page.GetDpiGearText(saved["mouseconfig"]["mouseadv"][0]["ctrl_MouseAdv_Dpi1"][1].get<int>());
  }
};

TEST_F(TypedNumbersTest, ANumberIsTakenAndWrittenATextThatIsNoNumberPutsTheValueBack) {
  Start();
  ASSERT_TRUE(ui.Click(window, "nav_MouseAdv"));
  for (const TypedCase& c : {
           TypedCase{kDpiBox, "abc", "800", false},
           TypedCase{kDpiBox, "", "800", false},
           TypedCase{kDpiBox, "   ", "800", false},
           TypedCase{kDpiBox, "-400", "800", false},
           TypedCase{kDpiBox, "2000", "2000", true},
           TypedCase{kDpiBox, "99999", "12800", true},
           TypedCase{kDpiBox, "0070", "100", true},
           TypedCase{kSleepBox, "abc", kShippedSleepTime, false},
           TypedCase{kSleepBox, "", kShippedSleepTime, false},
           TypedCase{kSleepBox, "61", "60", true},
           TypedCase{kSleepBox, "5", "5", true},
       }) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
    const bool dpi = c.box == std::string_view(kDpiBox);
    // Each case starts from the shipped values, on the page and on the mouse.
    Record().dpiProfiles[0].levels[1].gear = page.FindDpiGear("800");
    page.SaveAll();
    ASSERT_TRUE(IniWriteString(SetIni(), "Set", "SleepTime", kShippedSleepTime));
    page.LoadPowerAndSensorOptions();
    page.RefreshAdvancedPage();
    ASSERT_TRUE(page.StartApplyWorker(ApplyScope::kFullProfile));
    ASSERT_TRUE(Settle());
    const std::string savedDpi = SavedDpiOfLevel1();
    const auto part = dpi ? DpiTable : SleepTime;
    const Bytes before = part(mouse.State());

    ASSERT_TRUE(ui.TypeText(window, c.box, c.typed));
    ui.PressEnter();
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Control(c.box)->GetText(), c.shown);
    if (dpi) {
      EXPECT_EQ(page.GetDpiGearText(Record().dpiProfiles[0].levels[1].gear), c.shown);
      EXPECT_EQ(SavedDpiOfLevel1(), c.written ? std::string(c.shown) : savedDpi);
    } else {
      EXPECT_EQ(std::to_string(Record().SleepTime), c.shown);
      EXPECT_EQ(IniReadString(SetIni(), "Set", "SleepTime"), c.shown);
    }
    EXPECT_EQ(part(mouse.State()), c.written ? part(MouseAfterFullWrite(Record())) : before) << "the mouse";
  }
}

}  // namespace
}  // namespace mousecfg
