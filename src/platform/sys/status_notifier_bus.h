#pragma once
// The bus side of StatusNotifierItem, shared by its two files: status_notifier.cpp (the thread, the
// connection, the name, the watcher and the org.kde.StatusNotifierItem object) and
// status_notifier_menu.cpp (the com.canonical.dbusmenu object). Everything below "bus thread only"
// is touched by the bus thread alone.
#include <systemd/sd-bus.h>

#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sys/status_notifier.h"

namespace mousecfg {

inline constexpr const char* kItemPath = "/StatusNotifierItem";
inline constexpr const char* kMenuPath = "/MenuBar";
inline constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
inline constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

// The bus a callback of sd-bus was registered with.
inline StatusNotifierItem::Bus& BusOf(void* userdata) {
  return *static_cast<StatusNotifierItem::Bus*>(userdata);
}

struct StatusNotifierItem::Bus {
  Bus(MessageLoop& loop, StatusNotifierSetup setup) : loop(loop), setup(std::move(setup)) {}

  // Bus thread.
  void Run();
  bool Connect();
  void Disconnect();
  void Show(const TrayIconState& shown);
  void Update(const TrayIconState& updated);
  void Remove();
  void Register();
  void Say(const std::string& line) const;
  // Tells the icon's window about a mouse message on the icon.
  void PostToWindow(UINT mouseMessage) const;
  // The menu object (status_notifier_menu.cpp).
  bool AddMenuObject();
  void MenuItemsChanged();

  MessageLoop& loop;
  const StatusNotifierSetup setup;
  std::thread thread;
  int wakeFd = -1;

  mutable std::mutex mutex;
  std::deque<std::function<void(Bus&)>> commands;  // under mutex
  bool stopping = false;                           // under mutex
  std::string heldName;                            // under mutex: the copy BusName reads

  // Bus thread only.
  sd_bus* bus = nullptr;
  sd_bus_slot* itemSlot = nullptr;
  sd_bus_slot* menuSlot = nullptr;
  sd_bus_slot* watcherSlot = nullptr;
  TrayIconState icon;
  bool shown = false;
  int creations = 0;
  std::string name;
  std::uint32_t menuRevision = 1;
  bool saidNoWatcher = false;
};

}  // namespace mousecfg
