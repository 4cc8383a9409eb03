// Skins: any XML is built into a control tree, laid out in its window and hit-tested at the
// window's corners and the centre of every control. Includes are looked up among the test skins.
#include <vector>

#include "fuzz_support.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"

namespace mousecfg {
namespace {

constexpr size_t kControlsHit = 64;

void CollectCentres(CControlUI* control, std::vector<POINT>& points) {
  if (!control || points.size() >= kControlsHit) return;
  points.push_back(control->GetPos().Centre());
  for (int i = 0; i < control->ChildCount(); ++i) CollectCentres(control->ChildAt(i), points);
}

}  // namespace
}  // namespace mousecfg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  static const bool pathSet = [] {
    CPaintManagerUI::SetResourcePath(MOUSECFG_TEST_FIXTURES "/dui/skins");
    return true;
  }();
  (void)pathSet;
  CPaintManagerUI manager;
  manager.AttachDialog(CDialogBuilder().CreateFromString(fuzz::AsText(data, size), nullptr, &manager));
  const SIZE client = manager.GetClientSize();
  std::vector<POINT> points{{0, 0},
                            {SaturatedInt(int64_t{client.cx} - 1), SaturatedInt(int64_t{client.cy} - 1)},
                            {client.cx / 2, client.cy / 2}};
  CollectCentres(manager.GetRoot(), points);
  for (const POINT& p : points) manager.FindControl(p);
  return 0;
}
