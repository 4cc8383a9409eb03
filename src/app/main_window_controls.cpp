#include "app/main_window_controls.h"

#include <any>
#include <array>
#include <string>

#include "platform/dui/control.h"
#include "platform/text/text.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

bool IsMousePageMenuItem(const TNotifyUI& msg) {
  if (msg.sType != kMenuClickNotification) return false;
  const auto* item = std::any_cast<std::string>(&msg.payload);
  return item && (*item == "Import" || *item == "Export" || *item == "Reset");
}

}  // namespace

NotifyReceiver ReceiverOf(bool macroPageShown, const TNotifyUI& msg) {
  const std::string sender(msg.pSender ? msg.pSender->GetName() : std::string_view());
  if (macroPageShown && sender != "btn_Mouse_SelProfile" && sender != "btn_Mouse_More")
    return IsMousePageMenuItem(msg) ? NotifyReceiver::kMousePage : NotifyReceiver::kMacroPage;
  if (msg.pSender || msg.sType == "WM_RecordKey") return NotifyReceiver::kMousePage;
  return NotifyReceiver::kNone;
}

MainControl MainControlOf(std::string_view name) {
  enum class Match { kAnyCase, kExact, kContains };
  struct Row {
    std::string_view name;
    Match match;
    MainControl control;
  };
  static constexpr std::array<Row, 8> kRows = {{
      {"btn_set", Match::kAnyCase, MainControl::kSettings},
      {"ChangeSkin", Match::kExact, MainControl::kSkinToggle},
      {"btn_close", Match::kExact, MainControl::kClose},
      {"btn_min", Match::kExact, MainControl::kMinimise},
      {"btn_display", Match::kContains, MainControl::kDeviceButton},
      {"btn_Mac", Match::kExact, MainControl::kMacroPage},
      {"btn_Null", Match::kExact, MainControl::kMousePage},
      {"modal_popwnd_btn", Match::kExact, MainControl::kVersion},
  }};
  for (const Row& row : kRows) {
    const bool matches = row.match == Match::kAnyCase ? EqualsIgnoreCase(name, row.name)
                         : row.match == Match::kExact ? name == row.name
                                                      : name.find(row.name) != std::string_view::npos;
    if (matches) return row.control;
  }
  return MainControl::kNone;
}

std::string MenuSenderName(int devType) {
  static constexpr std::array<const char*, 3> kNames = {"MouseDevice", "KBDevice", "PadDevice"};
  if (devType < 1 || devType > static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<size_t>(devType - 1)];
}

}  // namespace mousecfg
