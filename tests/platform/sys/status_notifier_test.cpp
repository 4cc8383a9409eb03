// The tray icon on a desktop bus, against a private dbus-daemon with a stand-in watcher and host:
// registration, the item's properties and signals, clicks that reach the icon's window, the
// dbusmenu menu, and what happens without a bus or a watcher.
#include "platform/sys/status_notifier.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/dui/menu.h"
#include "platform/dui/window.h"
#include "private_bus.h"
#include "support/pump_until.h"

namespace mousecfg {
namespace {

using testing::BusPeer;
using testing::PrivateBus;
using testing::StandInWatcher;

// The icon id given to CreateTrayIcon; icon clicks reach the window with it in wParam.
constexpr UINT kIcon = 107;
// Object paths and interfaces of the item and its menu, as a host addresses them.
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

// What reached the icon's window, with the loop's cursor as it arrived.
struct Arrived {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::string payload;
  POINT cursor;
};

// Records each tray-icon and menu-command message, then hands every message on to the base handler
// so the window otherwise behaves as usual.
class IconWindow : public CWindowWnd {
 public:
  std::string GetWindowClassName() const override { return "Main"; }
  std::vector<Arrived> arrived;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kTrayIconMessage || message == kMenuCommandMessage) {
      // Menu commands carry the chosen item's name as a string payload; messages without one are
      // recorded with an empty string.
      const auto* payload = MessagePayload<std::string>();
      arrived.push_back({message, wParam, lParam, payload ? *payload : "", GetLoop()->GetCursorPos()});
    }
    return CWindowWnd::HandleMessage(message, wParam, lParam);
  }
};

// Builds a square pixmap of size×size copies of one four-byte pixel, so argb holds 4·size² bytes
// (65536 for 128).
IconPixmap SolidIcon(int size, std::vector<std::uint8_t> pixel) {
  IconPixmap icon{size, size, {}};
  for (int i = 0; i < size * size; ++i) icon.argb.insert(icon.argb.end(), pixel.begin(), pixel.end());
  return icon;
}

// An item property's value as text (booleans "true"/"false").
using Properties = std::map<std::string, std::string>;

// Reads an a{sv} dictionary into text. A variant holding a string is copied; any other variant is
// read as a boolean. The first failed read ends the loop and its negative code is returned.
// Otherwise the array is exited and that result returned.
int ReadProperties(sd_bus_message* m, Properties& out) {
  int r = sd_bus_message_enter_container(m, 'a', "{sv}");
  while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
    const char* key = nullptr;
    char type = 0;
    const char* contents = nullptr;
    r = sd_bus_message_read(m, "s", &key);
    if (r >= 0) r = sd_bus_message_peek_type(m, &type, &contents);
    if (r >= 0 && std::string_view(contents) == "s") {
      const char* text = nullptr;
      r = sd_bus_message_read(m, "v", "s", &text);
      out[key] = text;
    } else if (r >= 0) {
      int flag = 0;
      r = sd_bus_message_read(m, "v", "b", &flag);
      out[key] = flag ? "true" : "false";
    }
    if (r >= 0) r = sd_bus_message_exit_container(m);
  }
  return r >= 0 ? sd_bus_message_exit_container(m) : r;
}

// The menu as GetLayout gives it: the revision, the root's properties and each child's.
struct Layout {
  std::uint32_t revision = 0;
  Properties root;
  std::vector<std::pair<std::int32_t, Properties>> children;
};

// Members are built in declaration order, and peer's initializer reads bus.Address(), so bus must
// stay declared before peer. The destructor detaches the presenter from the tray before resetting
// the item, so the tray holds no pointer to a destroyed item.
class StatusNotifierTest : public ::testing::Test {
 protected:
  // Creates the main window and gives the tray its two menu items, named "show" and "exit", before
  // any item exists.
  StatusNotifierTest() {
    window.Create(kNoWindow, "main", WS_POPUP, 0);
    tray.SetMenuItems({{"show", "Show mousecfg"}, {"exit", "Quit"}});
  }
  ~StatusNotifierTest() override {
    tray.SetPresenter(nullptr);
    item.reset();
  }

  // Builds an item for the given address with a 128- and a 32-pixel icon. Its report lines go into
  // said under saidMutex, the lock Said() also takes. The item then becomes the tray's presenter,
  // replacing any earlier one.
  void MakeItem(const std::string& address) {
    item = std::make_unique<StatusNotifierItem>(
        loop, StatusNotifierSetup{"mousecfg",
                                  {SolidIcon(128, {0xFF, 0x12, 0x34, 0x56}), SolidIcon(32, {0x80, 1, 2, 3})},
                                  address,
                                  [this](const std::string& line) {
                                    std::lock_guard lock(saidMutex);
                                    said.push_back(line);
                                  }});
    tray.SetPresenter(item.get());
  }
  // Shows the icon for the window with kIcon and the text "mousecfg 1.0", which the Title and
  // ToolTip properties later report.
  void ShowIcon() { tray.CreateTrayIcon(window.GetHWND(), kIcon, "mousecfg 1.0"); }
  // Shows the icon on the private bus with a watcher there and waits for its registration.
  void StartRegistered() {
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    // The watcher is started before the item; the opposite order is covered by
    // AWatcherThatComesLaterIsRegisteredWith.
    watcher = std::make_unique<StandInWatcher>(bus.Address());
    MakeItem(bus.Address());
    ShowIcon();
    ASSERT_TRUE(watcher->WaitForRegistrations(1));
    // The name is read only once registration has been seen, and every peer call below is
    // addressed to it.
    name = item->BusName();
  }
  std::vector<std::string> Said() {
    std::lock_guard lock(saidMutex);
    return said;
  }
  // Polls Said() every 5ms until at least that many lines are there or kBusPatience has passed.
  bool WaitUntilSaid(size_t lines) {
    const auto limit = std::chrono::steady_clock::now() + testing::kBusPatience;
    while (Said().size() < lines && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Said().size() >= lines;
  }
  // Clicks arrive as loop messages, so the loop is pumped until that many records exist.
  bool WaitForArrivals(size_t count) {
    return PumpUntil(loop, [&] { return window.arrived.size() >= count; });
  }
  // Gives the property's text. On failure it gives the D-Bus error name, or "failed", in angle
  // brackets, so a mismatch shows why the read failed.
  std::string StringProperty(const char* property) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    char* value = nullptr;
    const int r = sd_bus_get_property_string(peer.Bus(), name.c_str(), kItemPath, kItemInterface, property,
                                             &error, &value);
    std::string text = r >= 0 ? value : "<" + std::string(error.name ? error.name : "failed") + ">";
    free(value);
    sd_bus_error_free(&error);
    return text;
  }
  // Calls a method of the item; false when the call failed.
  bool Call(const char* path, const char* interface, const char* member, sd_bus_message** reply,
            const char* types, auto... args) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r =
        sd_bus_call_method(peer.Bus(), name.c_str(), path, interface, member, &error, reply, types, args...);
    sd_bus_error_free(&error);
    return r >= 0;
  }
  // Asks GetLayout for the whole tree from the root (parent 0, depth -1, empty property list) and
  // walks its (ia{sv}av) structure. It reads the revision, the root's id and properties, then each
  // child unwrapped from its variant, skipping grandchildren. When the call fails it returns an
  // empty Layout.
  Layout GetLayout() {
    Layout layout;
    sd_bus_message* reply = nullptr;
    EXPECT_TRUE(Call(kMenuPath, kMenuInterface, "GetLayout", &reply, "iias", 0, -1, 0));
    if (!reply) return layout;
    sd_bus_message_read(reply, "u", &layout.revision);
    std::int32_t id = -1;
    sd_bus_message_enter_container(reply, 'r', "ia{sv}av");
    sd_bus_message_read(reply, "i", &id);
    ReadProperties(reply, layout.root);
    sd_bus_message_enter_container(reply, 'a', "v");
    while (sd_bus_message_enter_container(reply, 'v', "(ia{sv}av)") > 0) {
      sd_bus_message_enter_container(reply, 'r', "ia{sv}av");
      std::pair<std::int32_t, Properties> child;
      sd_bus_message_read(reply, "i", &child.first);
      ReadProperties(reply, child.second);
      sd_bus_message_skip(reply, "av");
      sd_bus_message_exit_container(reply);
      sd_bus_message_exit_container(reply);
      layout.children.push_back(child);
    }
    sd_bus_message_unref(reply);
    return layout;
  }

  ManualClock clock;
  MessageLoop loop{clock};
  IconWindow window;
  CTrayIcon tray;
  PrivateBus bus;
  BusPeer peer{bus.Address()};
  std::unique_ptr<StandInWatcher> watcher;
  std::mutex saidMutex;
  std::vector<std::string> said;
  std::string name;
  std::unique_ptr<StatusNotifierItem> item;
};

// Names follow org.kde.StatusNotifierItem-<pid>-<n>, with n counting this process's icons from 1.
// A successful registration writes no report line.
TEST_F(StatusNotifierTest, TheIconRegistersUnderItsOwnNameWithTheWatcher) {
  StartRegistered();
  const std::string expected = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  EXPECT_EQ(name, expected);
  EXPECT_EQ(watcher->Registrations(), std::vector<std::string>{expected});
  EXPECT_TRUE(peer.NameHasOwner(expected));
  EXPECT_TRUE(Said().empty());
}

// With no watcher present, the item reports "no tray" once. It registers as soon as a watcher
// takes the name.
TEST_F(StatusNotifierTest, AWatcherThatComesLaterIsRegisteredWith) {
  ASSERT_FALSE(bus.Address().empty());
  MakeItem(bus.Address());
  ShowIcon();
  ASSERT_TRUE(WaitUntilSaid(1));
  EXPECT_NE(Said()[0].find("no tray"), std::string::npos) << Said()[0];
  watcher = std::make_unique<StandInWatcher>(bus.Address());
  ASSERT_TRUE(watcher->WaitForRegistrations(1));
  EXPECT_EQ(watcher->Registrations()[0], item->BusName());
}

// Reads the properties a host relies on: the text ones, the Menu object path, WindowId 0,
// ItemIsMenu false, both icons in the order given, and the tooltip.
TEST_F(StatusNotifierTest, TheItemsPropertiesReadBack) {
  StartRegistered();
  const std::pair<const char*, const char*> texts[] = {
      {"Category", "ApplicationStatus"}, {"Id", "mousecfg"}, {"Title", "mousecfg 1.0"}, {"Status", "Active"}};
  for (const auto& [property, value] : texts) EXPECT_EQ(StringProperty(property), value) << property;

  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const char* menu = nullptr;
  ASSERT_GE(
      sd_bus_get_property(peer.Bus(), name.c_str(), kItemPath, kItemInterface, "Menu", &error, &reply, "o"),
      0);
  sd_bus_message_read(reply, "o", &menu);
  EXPECT_STREQ(menu, kMenuPath);
  reply = sd_bus_message_unref(reply);
  std::int32_t windowId = -1;
  EXPECT_GE(sd_bus_get_property_trivial(peer.Bus(), name.c_str(), kItemPath, kItemInterface, "WindowId",
                                        &error, 'i', &windowId),
            0);
  EXPECT_EQ(windowId, 0);
  int isMenu = 1;
  EXPECT_GE(sd_bus_get_property_trivial(peer.Bus(), name.c_str(), kItemPath, kItemInterface, "ItemIsMenu",
                                        &error, 'b', &isMenu),
            0);
  EXPECT_EQ(isMenu, 0);

  ASSERT_GE(sd_bus_get_property(peer.Bus(), name.c_str(), kItemPath, kItemInterface, "IconPixmap", &error,
                                &reply, "a(iiay)"),
            0);
  // Keeping the width and the first four bytes is enough to tell the two solid icons apart and to
  // show their bytes arrive unreordered.
  std::vector<std::pair<int, std::vector<std::uint8_t>>> sizes;  // width, first pixel
  sd_bus_message_enter_container(reply, 'a', "(iiay)");
  while (sd_bus_message_enter_container(reply, 'r', "iiay") > 0) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const void* bytes = nullptr;
    size_t size = 0;
    sd_bus_message_read(reply, "ii", &width, &height);
    sd_bus_message_read_array(reply, 'y', &bytes, &size);
    sd_bus_message_exit_container(reply);
    EXPECT_EQ(size, static_cast<size_t>(width * height * 4));
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    sizes.push_back({width, std::vector<std::uint8_t>(first, first + 4)});
  }
  sd_bus_message_unref(reply);
  reply = nullptr;
  EXPECT_EQ(sizes, (std::vector<std::pair<int, std::vector<std::uint8_t>>>{{128, {0xFF, 0x12, 0x34, 0x56}},
                                                                           {32, {0x80, 1, 2, 3}}}));

  ASSERT_GE(sd_bus_get_property(peer.Bus(), name.c_str(), kItemPath, kItemInterface, "ToolTip", &error,
                                &reply, "(sa(iiay)ss)"),
            0);
  const char* iconName = nullptr;
  const char* title = nullptr;
  const char* text = nullptr;
  sd_bus_message_enter_container(reply, 'r', "sa(iiay)ss");
  sd_bus_message_read(reply, "s", &iconName);
  sd_bus_message_skip(reply, "a(iiay)");
  sd_bus_message_read(reply, "ss", &title, &text);
  // Joining with '|' makes empty fields visible: the tooltip carries only the title, with no icon
  // name and no text.
  EXPECT_EQ(std::string(iconName) + "|" + title + "|" + text, "|mousecfg 1.0|");
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
}

// One tooltip change is announced as NewTitle and then NewToolTip, and Title reads back the new
// text. LayoutUpdated signals are left out because they concern the menu.
TEST_F(StatusNotifierTest, ANewTooltipIsAnnounced) {
  StartRegistered();
  tray.SetTooltipText("mousecfg 2.0");
  std::vector<std::string> announced;
  // The list is rebuilt on each pass because peer.signals keeps growing while WaitFor processes
  // the connection.
  ASSERT_TRUE(peer.WaitFor([&] {
    announced.clear();
    for (const auto& signal : peer.signals)
      if (signal.member != "LayoutUpdated") announced.push_back(signal.member);
    return announced.size() >= 2;
  }));
  EXPECT_EQ(announced, (std::vector<std::string>{"NewTitle", "NewToolTip"}));
  EXPECT_EQ(StringProperty("Title"), "mousecfg 2.0");
}

// Activate reaches the window as a left double-click. ContextMenu becomes a right button-up with
// the loop's cursor set to its point (300, 400). SecondaryActivate and Scroll succeed but send
// nothing, so exactly two messages arrive.
TEST_F(StatusNotifierTest, ActivateAndContextMenuReachTheIconsWindow) {
  StartRegistered();
  sd_bus_message* reply = nullptr;
  EXPECT_TRUE(Call(kItemPath, kItemInterface, "Activate", &reply, "ii", 10, 20));
  reply = sd_bus_message_unref(reply);
  EXPECT_TRUE(Call(kItemPath, kItemInterface, "ContextMenu", &reply, "ii", 300, 400));
  reply = sd_bus_message_unref(reply);
  EXPECT_TRUE(Call(kItemPath, kItemInterface, "SecondaryActivate", &reply, "ii", 1, 1));
  reply = sd_bus_message_unref(reply);
  EXPECT_TRUE(Call(kItemPath, kItemInterface, "Scroll", &reply, "is", 1, "vertical"));
  reply = sd_bus_message_unref(reply);
  ASSERT_TRUE(WaitForArrivals(2));
  // Extra pumping gives any late third message a chance to show up before the count is checked.
  for (int i = 0; i < 20; ++i) loop.PumpPending();
  ASSERT_EQ(window.arrived.size(), 2u);
  EXPECT_EQ(window.arrived[0].message, kTrayIconMessage);
  EXPECT_EQ(window.arrived[0].wParam, kIcon);
  EXPECT_EQ(window.arrived[0].lParam, WM_LBUTTONDBLCLK);
  EXPECT_EQ(window.arrived[1].lParam, WM_RBUTTONUP);
  EXPECT_EQ(window.arrived[1].cursor, (POINT{300, 400}));
}

// The root tells hosts to show its children as a submenu. Items get ids 1 and 2 in order, with
// label, enabled and visible. Clicking id 2 sends the tray's name for it, "exit". A hover sends
// nothing, and an unknown id fails the call.
TEST_F(StatusNotifierTest, TheMenuListsTheItemsAndAClickReachesTheWindowByName) {
  StartRegistered();
  const Layout layout = GetLayout();
  EXPECT_EQ(layout.root, (Properties{{"children-display", "submenu"}}));
  ASSERT_EQ(layout.children.size(), 2u);
  EXPECT_EQ(layout.children[0].first, 1);
  EXPECT_EQ(layout.children[0].second,
            (Properties{{"label", "Show mousecfg"}, {"enabled", "true"}, {"visible", "true"}}));
  EXPECT_EQ(layout.children[1].first, 2);
  EXPECT_EQ(layout.children[1].second.at("label"), "Quit");

  sd_bus_message* reply = nullptr;
  EXPECT_TRUE(Call(kMenuPath, kMenuInterface, "Event", &reply, "isvu", 2, "clicked", "s", "", 0u));
  reply = sd_bus_message_unref(reply);
  EXPECT_TRUE(Call(kMenuPath, kMenuInterface, "Event", &reply, "isvu", 1, "hovered", "s", "", 0u));
  reply = sd_bus_message_unref(reply);
  EXPECT_FALSE(Call(kMenuPath, kMenuInterface, "Event", &reply, "isvu", 9, "clicked", "s", "", 0u));
  reply = sd_bus_message_unref(reply);
  ASSERT_TRUE(WaitForArrivals(1));
  for (int i = 0; i < 20; ++i) loop.PumpPending();
  ASSERT_EQ(window.arrived.size(), 1u);
  EXPECT_EQ(window.arrived[0].message, kMenuCommandMessage);
  EXPECT_EQ(window.arrived[0].payload, "exit");

  int needsUpdate = 1;
  // AboutToShow answers false, so a host need not fetch the layout again before showing.
  EXPECT_TRUE(Call(kMenuPath, kMenuInterface, "AboutToShow", &reply, "i", 0));
  if (reply) sd_bus_message_read(reply, "b", &needsUpdate);
  reply = sd_bus_message_unref(reply);
  EXPECT_EQ(needsUpdate, 0);
}

// Replacing the items must raise the revision and announce it in LayoutUpdated; the next GetLayout
// returns that same revision with the new labels.
TEST_F(StatusNotifierTest, NewItemsGiveTheMenuANewRevision) {
  StartRegistered();
  const std::uint32_t before = GetLayout().revision;
  tray.SetMenuItems({{"show", "Fenster zeigen"}, {"exit", "Beenden"}});
  std::uint32_t announced = 0;
  ASSERT_TRUE(peer.WaitFor([&] {
    for (const auto& signal : peer.signals)
      if (signal.member == "LayoutUpdated" && signal.revision > before) announced = signal.revision;
    return announced != 0;
  }));
  const Layout after = GetLayout();
  EXPECT_EQ(after.revision, announced);
  ASSERT_EQ(after.children.size(), 2u);
  EXPECT_EQ(after.children[0].second.at("label"), "Fenster zeigen");
}

// Deleting the icon gives up its bus name. Showing it again takes the next counter, -2, and
// registers once more.
TEST_F(StatusNotifierTest, DeletingTheIconGivesUpItsNameAndANewIconTakesTheNext) {
  StartRegistered();
  tray.DeleteTrayIcon();
  EXPECT_TRUE(peer.WaitFor([&] { return !peer.NameHasOwner(name); }));
  ShowIcon();
  ASSERT_TRUE(watcher->WaitForRegistrations(2));
  EXPECT_EQ(watcher->Registrations()[1], "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-2");
}

// For each case a fresh item goes through show, delete, show and a tooltip change. Exactly one
// report line must result, naming what is missing, while the tray keeps its own state and tooltip.
TEST_F(StatusNotifierTest, WithoutABusOrAWatcherOneLineSaysSoAndTheIconIsStateOnly) {
  struct Case {
    const char* what;
    bool busThere;
    const char* line;
  };
  for (const Case& c : {Case{"no bus", false, "no session bus"}, Case{"no watcher", true, "no tray"}}) {
    SCOPED_TRACE(c.what);
    // Only the lines of this case are counted.
    said.clear();
    MakeItem(c.busThere ? bus.Address() : bus.NowhereAddress());
    ShowIcon();
    tray.DeleteTrayIcon();
    ShowIcon();
    tray.SetTooltipText("another");
    ASSERT_TRUE(WaitUntilSaid(1));
    // With a bus but no watcher, the second show must still move the name on to -2.
    if (c.busThere) EXPECT_TRUE(PumpUntil(loop, [&] { return item->BusName().ends_with("-2"); }));
    // The pause gives any late second line time to appear before Stop ends the item, so the count
    // of one is meaningful.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    item->Stop();
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_NE(Said()[0].find(c.line), std::string::npos) << Said()[0];
    EXPECT_TRUE(tray.IsCreated());
    EXPECT_EQ(tray.GetTooltipText(), "another");
  }
}

}  // namespace
}  // namespace mousecfg
