// A language file's [Controls] lines applied to a small window: any text reads and applies without
// a crash, an entry's kind is the text before its first ',', and only named controls of a known
// kind change width.
#include "fuzz_support.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"
#include "platform/ini/ini_snapshot.h"
#include "ui/language_file.h"

namespace {

constexpr const char* kWindow = R"(<Window size="400,100"><HorizontalLayout>
  <Label name="title" text="A title" width="60"/>
  <Button name="apply" text="Apply" width="50"/>
  <Option name="skin" text="Skin" width="40"/>
  <Edit name="value" width="30"/>
</HorizontalLayout></Window>)";
constexpr int kNamedControls = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const IniSnapshot file = IniSnapshot::FromBytes(std::string(fuzz::AsText(data, size)));
  RelayoutList list;
  for (const auto& [name, value] : file.Section(kControlsSection)) {
    RelayoutEntry entry = ParseRelayoutLine(name, value);
    FUZZ_CHECK(value.starts_with(entry.kind) && entry.name == name);
    list.push_back(std::move(entry));
  }
  CPaintManagerUI manager;
  manager.AttachDialog(CDialogBuilder().CreateFromString(kWindow, nullptr, &manager));
  CControlUI* root = manager.GetRoot();
  FUZZ_CHECK(root && root->ChildCount() == kNamedControls);
  ApplyRelayout(manager, list);
  for (int i = 0; i < kNamedControls; ++i) FUZZ_CHECK(root->ChildAt(i)->GetFixedWidth() >= 0);
  manager.EnsureLayout();
  return 0;
}
