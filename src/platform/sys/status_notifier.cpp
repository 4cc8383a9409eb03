/*
 * Publishes a tray icon as a StatusNotifierItem over D-Bus with sd-bus, with all bus work on one
 * thread owned by the UI-side object. ShowIcon, UpdateIcon and RemoveIcon only queue a command and
 * write the eventfd. Run takes the queue under the mutex, runs the commands, processes the bus and
 * polls both descriptors. Show claims a fresh bus name and registers it with the watcher. The
 * vtable getters answer from the Bus's current icon, and clicks are posted to the window through
 * the message loop. The UI thread reads only heldName, under the same mutex.
 */
#include "platform/sys/status_notifier.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>

#include "platform/sys/status_notifier_bus.h"

namespace mousecfg {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kNamePrefix = "org.kde.StatusNotifierItem-";

using Bus = StatusNotifierItem::Bus;

// sd-bus returns negative errno values; the sign is flipped for strerror.
std::string ErrorText(int negativeErrno) { return std::strerror(-negativeErrno); }

// Turns sd-bus's absolute CLOCK_MONOTONIC deadline in microseconds into a poll timeout, rounded
// up: 1500 µs ahead gives (1500+999)/1000 = 2 ms, a past deadline gives 0, and UINT64_MAX (no
// deadline) gives -1, which waits forever.
int Milliseconds(std::uint64_t deadlineUsec) {
  if (deadlineUsec == UINT64_MAX) return -1;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t nowUsec =
      static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
  if (deadlineUsec <= nowUsec) return 0;
  return static_cast<int>((deadlineUsec - nowUsec + 999) / 1000);
}

// --- org.kde.StatusNotifierItem ---

int AppendString(sd_bus_message* reply, const std::string& text) {
  return sd_bus_message_append(reply, "s", text.c_str());
}

int AppendPixmaps(sd_bus_message* reply, const std::vector<IconPixmap>& icons) {
  // Once a step fails, r stays negative, later steps are skipped and that error is returned; the
  // outer array is closed only on success.
  int r = sd_bus_message_open_container(reply, 'a', "(iiay)");
  for (const IconPixmap& icon : icons) {
    if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "iiay");
    if (r >= 0) r = sd_bus_message_append(reply, "ii", icon.width, icon.height);
    if (r >= 0) r = sd_bus_message_append_array(reply, 'y', icon.argb.data(), icon.argb.size());
    if (r >= 0) r = sd_bus_message_close_container(reply);
  }
  return r >= 0 ? sd_bus_message_close_container(reply) : r;
}

int GetItemProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                    void* userdata, sd_bus_error*) {
  // userdata is the Bus passed as this in Connect's vtable registration; the property name picks
  // the answer.
  const Bus& item = BusOf(userdata);
  const std::string_view name = property;
  if (name == "Category") return AppendString(reply, "ApplicationStatus");
  if (name == "Id") return AppendString(reply, item.setup.id);
  if (name == "Title") return AppendString(reply, item.icon.toolTip);
  if (name == "Status") return AppendString(reply, "Active");
  if (name == "WindowId") return sd_bus_message_append(reply, "i", 0);
  if (name == "IconName") return AppendString(reply, "");  // hosts look for a themed icon first
  if (name == "IconPixmap") return AppendPixmaps(reply, item.setup.icons);
  if (name == "ItemIsMenu") return sd_bus_message_append(reply, "b", 0);
  if (name == "Menu") return sd_bus_message_append(reply, "o", kMenuPath);
  if (name == "ToolTip") {
    // ToolTip is a struct of icon name, pixmaps, title and body: empty name, no pixmaps, the
    // tooltip text as title and an empty body.
    int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
    if (r >= 0) r = AppendString(reply, "");
    if (r >= 0) r = AppendPixmaps(reply, {});
    if (r >= 0) r = sd_bus_message_append(reply, "ss", item.icon.toolTip.c_str(), "");
    return r >= 0 ? sd_bus_message_close_container(reply) : r;
  }
  // Every property of kItemVtable is handled above; -ENOENT answers any other name.
  return -ENOENT;
}

int OnActivate(sd_bus_message* call, void* userdata, sd_bus_error*) {
  // Activate reaches the window as if its tray icon had been double-clicked.
  BusOf(userdata).PostToWindow(WM_LBUTTONDBLCLK);
  return sd_bus_reply_method_return(call, nullptr);
}

int OnContextMenu(sd_bus_message* call, void* userdata, sd_bus_error*) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  const int r = sd_bus_message_read(call, "ii", &x, &y);
  // A malformed call is answered with the read error.
  if (r < 0) return r;
  Bus& item = BusOf(userdata);
  // The menu opens where the desktop was clicked, which only the desktop knows.
  item.loop.PostTask([&loop = item.loop, x, y] { loop.SetCursorPos({x, y}); });
  item.PostToWindow(WM_RBUTTONUP);
  return sd_bus_reply_method_return(call, nullptr);
}

// SecondaryActivate and Scroll get an empty reply and change nothing.
int OnIgnored(sd_bus_message* call, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(call, nullptr);
}

// CONST tells sd-bus a property is fixed for the object's life; Title and ToolTip are not, since
// Update announces their changes with NewTitle and NewToolTip.
const sd_bus_vtable kItemVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", GetItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", GetItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", GetItemProperty, 0, 0),
    SD_BUS_PROPERTY("Status", "s", GetItemProperty, 0, 0),
    SD_BUS_PROPERTY("WindowId", "i", GetItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconName", "s", GetItemProperty, 0, 0),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", GetItemProperty, 0, 0),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", GetItemProperty, 0, 0),
    SD_BUS_PROPERTY("ItemIsMenu", "b", GetItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Menu", "o", GetItemProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Activate", "ii", "", OnActivate, 0),
    SD_BUS_METHOD("ContextMenu", "ii", "", OnContextMenu, 0),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", OnIgnored, 0),
    SD_BUS_METHOD("Scroll", "is", "", OnIgnored, 0),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END,
};

// --- The watcher ---

int OnRegistered(sd_bus_message* answer, void* userdata, sd_bus_error*) {
  // Answer to RegisterStatusNotifierItem: an error means no watcher took the item, reported only
  // once per Bus however often Register runs again; returning 1 marks it handled.
  Bus& item = BusOf(userdata);
  const sd_bus_error* error = sd_bus_message_get_error(answer);
  if (error && !item.saidNoWatcher) {
    item.saidNoWatcher = true;
    item.Say(std::string("mousecfg: no tray on this desktop (") +
             (error->message ? error->message : error->name) +
             "); a window closed to the tray comes back when the program is started again");
  }
  return 1;
}

int OnWatcherOwnerChanged(sd_bus_message* signal, void* userdata, sd_bus_error*) {
  const char* name = nullptr;
  const char* oldOwner = nullptr;
  const char* newOwner = nullptr;
  if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) < 0) return 0;
  Bus& item = BusOf(userdata);
  // A non-empty new owner means a watcher has appeared, so a shown item registers again with it.
  if (newOwner && *newOwner && item.shown) item.Register();
  return 0;
}

}  // namespace

// --- The bus thread ---

void StatusNotifierItem::Bus::Say(const std::string& line) const {
  // Without a say callback the line goes to stderr.
  if (setup.say)
    setup.say(line);
  else
    std::cerr << line << std::endl;
}

void StatusNotifierItem::Bus::PostToWindow(UINT mouseMessage) const {
  // Clicks after Remove are dropped; the mouse message travels as the lParam of icon.message, with
  // icon.iconId as the wParam.
  if (!shown) return;
  loop.Post(icon.receiver, icon.message, icon.iconId, static_cast<LPARAM>(mouseMessage));
}

bool StatusNotifierItem::Bus::Connect() {
  int r = 0;
  // A given address opens a private connection that still acts as a bus client; otherwise the
  // user's session bus is used.
  if (setup.busAddress) {
    r = sd_bus_new(&bus);
    if (r >= 0) r = sd_bus_set_address(bus, setup.busAddress->c_str());
    if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
    if (r >= 0) r = sd_bus_start(bus);
  } else {
    r = sd_bus_open_user(&bus);
  }
  // The item object answers at kItemPath, with this Bus as userdata for every callback.
  if (r >= 0) r = sd_bus_add_object_vtable(bus, &itemSlot, kItemPath, kItemInterface, kItemVtable, this);
  // A failed menu export is turned into a negative r so that the shared error path below runs.
  if (r >= 0 && !AddMenuObject()) r = -EINVAL;
  if (r >= 0) {
    const std::string rule = std::string("type='signal',sender='org.freedesktop.DBus',") +
                             "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" +
                             kWatcherName + "'";
    // arg0 narrows the match to the watcher's name, so only its owner changes arrive.
    r = sd_bus_add_match(bus, &watcherSlot, rule.c_str(), OnWatcherOwnerChanged, this);
  }
  if (r < 0) {
    Say("mousecfg: no session bus (" + ErrorText(r) + "); there is no tray icon");
    // Disconnect copes with a half-made connection, since sd-bus accepts null in its unref calls.
    Disconnect();
    return false;
  }
  return true;
}

void StatusNotifierItem::Bus::Disconnect() {
  for (sd_bus_slot** slot : {&watcherSlot, &menuSlot, &itemSlot}) *slot = sd_bus_slot_unref(*slot);
  bus = sd_bus_flush_close_unref(bus);
  std::lock_guard lock(mutex);
  heldName.clear();
}

void StatusNotifierItem::Bus::Run() {
  if (!Connect()) return;
  while (true) {
    // Commands are swapped out under the lock and run without it, so the UI thread can queue more
    // meanwhile.
    std::deque<std::function<void(Bus&)>> due;
    {
      std::lock_guard lock(mutex);
      // stopping is checked before each batch; commands still queued at that point are dropped and
      // Disconnect runs.
      if (stopping) break;
      due.swap(commands);
    }
    for (auto& command : due) command(*this);
    int r = 0;
    // sd_bus_process handles one message per call and returns 0 once nothing more is ready.
    while ((r = sd_bus_process(bus, nullptr)) > 0) {
    }
    if (r < 0) {
      Say("mousecfg: the session bus went away (" + ErrorText(r) + "); there is no tray icon any more");
      break;
    }
    std::uint64_t deadline = UINT64_MAX;
    sd_bus_get_timeout(bus, &deadline);
    pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0},
                     {wakeFd, POLLIN, 0}};
    // EINTR just goes round again; any other poll error leaves the loop and disconnects.
    if (poll(fds, 2, Milliseconds(deadline)) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      // Reading the eventfd resets its counter however many wakes were written, so the next poll
      // blocks again; EFD_NONBLOCK keeps this read from hanging.
      [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
    }
  }
  Disconnect();
}

void StatusNotifierItem::Bus::Show(const TrayIconState& shownIcon) {
  Remove();
  icon = shownIcon;
  // Each Show takes a new name, e.g. org.kde.StatusNotifierItem-4242-3 for the third Show in
  // process 4242, so successive items have distinct names.
  name = kNamePrefix + std::to_string(getpid()) + "-" + std::to_string(++creations);
  const int r = sd_bus_request_name(bus, name.c_str(), 0);
  if (r < 0) {
    Say("mousecfg: the tray icon's bus name " + name + " is not ours (" + ErrorText(r) +
        "); there is no tray icon");
    name.clear();
    return;
  }
  shown = true;
  {
    std::lock_guard lock(mutex);
    heldName = name;
  }
  // The name and menu are ready before Register asks the watcher to look at them.
  MenuItemsChanged();
  Register();
}

void StatusNotifierItem::Bus::Update(const TrayIconState& updated) {
  // Changes are found against the old state before it is overwritten; the state is stored even
  // while hidden, but signals go out only for a shown item.
  const bool newToolTip = updated.toolTip != icon.toolTip;
  const bool newItems = updated.menuItems != icon.menuItems;
  icon = updated;
  if (!shown) return;
  if (newToolTip) {
    sd_bus_emit_signal(bus, kItemPath, kItemInterface, "NewTitle", nullptr);
    sd_bus_emit_signal(bus, kItemPath, kItemInterface, "NewToolTip", nullptr);
  }
  if (newItems) MenuItemsChanged();
}

void StatusNotifierItem::Bus::Remove() {
  // Nothing to release unless Show succeeded.
  if (!shown) return;
  sd_bus_release_name(bus, name.c_str());
  shown = false;
  name.clear();
  std::lock_guard lock(mutex);
  heldName.clear();
}

void StatusNotifierItem::Bus::Register() {
  // Asynchronous: the answer arrives in OnRegistered during a later sd_bus_process; the argument
  // is the item's own bus name.
  sd_bus_call_method_async(bus, nullptr, kWatcherName, kWatcherPath, kWatcherName,
                           "RegisterStatusNotifierItem", OnRegistered, this, "s", name.c_str());
}

// --- The UI thread's side ---

StatusNotifierItem::StatusNotifierItem(MessageLoop& loop, StatusNotifierSetup setup)
    : bus_(std::make_unique<Bus>(loop, std::move(setup))) {
  // Without the eventfd the thread never starts, so Stop and Queue find it not joinable and do
  // nothing.
  bus_->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (bus_->wakeFd < 0) {
    bus_->Say("mousecfg: no tray icon (eventfd: " + ErrorText(-errno) + ")");
    return;
  }
  // The thread holds a raw pointer to the Bus; bus_ owns it, and the destructor's Stop joins the
  // thread before bus_ goes.
  bus_->thread = std::thread([bus = bus_.get()] { bus->Run(); });
}

StatusNotifierItem::~StatusNotifierItem() { Stop(); }

void StatusNotifierItem::Stop() {
  if (!bus_->thread.joinable()) return;
  {
    std::lock_guard lock(bus_->mutex);
    // Set under the mutex so that Run sees it at its next check and Queue refuses new commands
    // from now on.
    bus_->stopping = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(bus_->wakeFd, &one, sizeof one);
  bus_->thread.join();
  // Closed only after the join, since the thread polls it until then.
  close(bus_->wakeFd);
  bus_->wakeFd = -1;
}

void StatusNotifierItem::Queue(std::function<void(Bus&)> command) {
  {
    std::lock_guard lock(bus_->mutex);
    // Commands after Stop, or when no thread runs, are dropped.
    if (bus_->stopping || !bus_->thread.joinable()) return;
    bus_->commands.push_back(std::move(command));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(bus_->wakeFd, &one, sizeof one);
}

void StatusNotifierItem::ShowIcon(const TrayIconState& icon) {
  Queue([icon](Bus& bus) { bus.Show(icon); });
}

void StatusNotifierItem::UpdateIcon(const TrayIconState& icon) {
  Queue([icon](Bus& bus) { bus.Update(icon); });
}

void StatusNotifierItem::RemoveIcon() {
  Queue([](Bus& bus) { bus.Remove(); });
}

std::string StatusNotifierItem::BusName() const {
  // Read under the mutex because the bus thread writes heldName; it is empty while no icon is
  // shown.
  std::lock_guard lock(bus_->mutex);
  return bus_->heldName;
}

}  // namespace mousecfg
