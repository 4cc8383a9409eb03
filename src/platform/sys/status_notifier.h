#pragma once
// The tray icon on a desktop that shows StatusNotifierItems: an item on the session bus (or on a
// bus whose address is given) with a com.canonical.dbusmenu menu, registered with the desktop's
// org.kde.StatusNotifierWatcher, again whenever a watcher starts.
//
// One bus thread owns the connection and alone touches it; the UI thread's calls are queued to it
// and wake it through an eventfd. What the desktop asks reaches the UI thread only by posting to
// its message loop: "Activate" posts the icon's message with WM_LBUTTONDBLCLK, "ContextMenu" moves
// the loop's cursor to the point and posts WM_RBUTTONUP, a menu item's "clicked" posts
// kMenuCommandMessage with the item's name. Without a bus or a watcher there is no icon: one line
// says so and nothing else fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dui/message_loop.h"
#include "platform/dui/tray_icon.h"

namespace mousecfg {

// One size of the icon: ARGB32 pixels in network byte order, row by row.
struct IconPixmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> argb;
};

struct StatusNotifierSetup {
  std::string id;  // the item's Id: the program's instance name
  std::vector<IconPixmap> icons;
  std::optional<std::string> busAddress;             // none: the user's session bus
  std::function<void(const std::string& line)> say;  // none: the standard error stream
};

class StatusNotifierItem final : public TrayPresenter {
 public:
  StatusNotifierItem(MessageLoop& loop, StatusNotifierSetup setup);
  ~StatusNotifierItem() override;
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  // UI thread.
  void ShowIcon(const TrayIconState& icon) override;
  void UpdateIcon(const TrayIconState& icon) override;
  void RemoveIcon() override;
  // Drops the connection and joins the bus thread; later calls do nothing.
  void Stop();

  // Any thread: the bus name the shown icon holds ("org.kde.StatusNotifierItem-<pid>-<n>"), or
  // empty.
  std::string BusName() const;

  struct Bus;

 private:
  void Queue(std::function<void(Bus&)> command);

  std::unique_ptr<Bus> bus_;
};

}  // namespace mousecfg
