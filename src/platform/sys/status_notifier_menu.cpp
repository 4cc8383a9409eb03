// The tray icon's menu as com.canonical.dbusmenu on /MenuBar: a root (id 0) whose children are the
// icon's menu items in order (ids 1..n). A click reaches the icon's window as the UI library's menu
// command, as a click in the skinned menu does.
#include <cerrno>
#include <set>

#include "platform/dui/menu.h"
#include "platform/sys/status_notifier_bus.h"

namespace mousecfg {
namespace {

using Bus = StatusNotifierItem::Bus;

// Item ids follow the root: id n stands for menuItems[n - 1].
constexpr std::int32_t kRootId = 0;
// The dbusmenu protocol version answered for the Version property.
constexpr std::uint32_t kMenuVersion = 3;

// A property value is a string or a boolean.
struct MenuProperty {
  // Points to a literal from PropertiesOf and is matched against the names a caller asks for.
  const char* name;
  std::string text;
  // Picks which of text or flag is sent; the other field is ignored.
  bool isText = true;
  bool flag = false;
};

// dbusmenu takes an underscore for an access key mark; a plain one is written twice.
std::string MenuLabel(const std::string& text) {
  // "a_b" becomes "a__b", so the menu shows a literal underscore instead of marking b as the
  // access key.
  std::string label;
  for (const char c : text) {
    label += c;
    if (c == '_') label += '_';
  }
  return label;
}

// With three items, ids 1 to 3 are items, while 0 and 4 are not.
bool IsItem(const Bus& bus, std::int32_t id) {
  return id > kRootId && id <= static_cast<std::int32_t>(bus.icon.menuItems.size());
}

bool IsKnown(const Bus& bus, std::int32_t id) { return id == kRootId || IsItem(bus, id); }

// The caller must pass a known id, because item ids index menuItems unchecked. Every item is
// reported as enabled and visible.
std::vector<MenuProperty> PropertiesOf(const Bus& bus, std::int32_t id) {
  if (id == kRootId) return {{"children-display", "submenu"}};
  const TrayMenuItem& item = bus.icon.menuItems[static_cast<size_t>(id - 1)];
  // Braces give an empty text, isText false and flag true.
  return {{"label", MenuLabel(item.text)}, {"enabled", {}, false, true}, {"visible", {}, false, true}};
}

// The boolean goes in as an int because sd-bus reads a 'b' argument as an int.
int AppendValue(sd_bus_message* m, const MenuProperty& p) {
  return p.isText ? sd_bus_message_append(m, "v", "s", p.text.c_str())
                  : sd_bus_message_append(m, "v", "b", static_cast<int>(p.flag));
}

// a{sv} of the item's properties; only those named when any are named.
int AppendProperties(sd_bus_message* m, const Bus& bus, std::int32_t id,
                     const std::set<std::string>& wanted) {
  // After the first failure every later step is skipped and that error is returned, leaving the
  // message unusable.
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  for (const MenuProperty& p : PropertiesOf(bus, id)) {
    // With wanted {"label"}, an item carries only its label and the root gets an empty array.
    if (!wanted.empty() && !wanted.count(p.name)) continue;
    if (r >= 0) r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", p.name);
    if (r >= 0) r = AppendValue(m, p);
    if (r >= 0) r = sd_bus_message_close_container(m);
  }
  return r >= 0 ? sd_bus_message_close_container(m) : r;
}

// (ia{sv}av): the item, and for the root with depth left its children.
int AppendLayout(sd_bus_message* m, const Bus& bus, std::int32_t id, std::int32_t depth,
                 const std::set<std::string>& wanted) {
  int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
  if (r >= 0) r = sd_bus_message_append(m, "i", id);
  if (r >= 0) r = AppendProperties(m, bus, id, wanted);
  if (r >= 0) r = sd_bus_message_open_container(m, 'a', "v");
  // Only the root has children. A depth of -1 never reaches 0 by decrementing, so it means all
  // levels, while depth 0 gives the root without children.
  if (id == kRootId && depth != 0) {
    // Children are ids 1, 2, … up to the first id that is no item.
    for (std::int32_t child = 1; r >= 0 && IsItem(bus, child); ++child) {
      r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)");
      if (r >= 0) r = AppendLayout(m, bus, child, depth - 1, wanted);
      if (r >= 0) r = sd_bus_message_close_container(m);
    }
  }
  // Closes the child array; the line after closes the struct.
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r >= 0 ? sd_bus_message_close_container(m) : r;
}

// Duplicate names merge in the set. Each string and the array itself are freed because read_strv
// hands over a copy.
int ReadNames(sd_bus_message* m, std::set<std::string>& names) {
  char** read = nullptr;
  const int r = sd_bus_message_read_strv(m, &read);
  if (r < 0) return r;
  for (char** name = read; name && *name; ++name) {
    names.insert(*name);
    free(*name);
  }
  free(read);
  return 0;
}

int UnknownItem(sd_bus_error* error) {
  // Returns a negative errno, which sd-bus turns into an InvalidArgs error reply.
  return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "no such menu item");
}

int GetMenuProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
                    sd_bus_error*) {
  const std::string_view name = property;
  if (name == "Version") return sd_bus_message_append(reply, "u", kMenuVersion);
  if (name == "TextDirection") return sd_bus_message_append(reply, "s", "ltr");
  if (name == "Status") return sd_bus_message_append(reply, "s", "normal");
  // Appends an empty string array.
  if (name == "IconThemePath") return sd_bus_message_append(reply, "as", 0);
  return -ENOENT;
}

// GetLayout builds its reply by hand because the layout is nested. An unknown parent gets an
// error, unlike unknown ids in GetGroupProperties.
int OnGetLayout(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  const Bus& bus = BusOf(userdata);
  std::int32_t parent = 0;
  std::int32_t depth = -1;
  std::set<std::string> wanted;
  int r = sd_bus_message_read(call, "ii", &parent, &depth);
  if (r >= 0) r = ReadNames(call, wanted);
  if (r < 0) return r;
  if (!IsKnown(bus, parent)) return UnknownItem(error);
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  // The revision goes first so a client can compare it with the one in LayoutUpdated.
  if (r >= 0) r = sd_bus_message_append(reply, "u", bus.menuRevision);
  if (r >= 0) r = AppendLayout(reply, bus, parent, depth, wanted);
  // A null bus sends the reply on the bus the call came from.
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

// An empty id list means every known id: with two items, 0, 1 and 2.
int OnGetGroupProperties(sd_bus_message* call, void* userdata, sd_bus_error*) {
  const Bus& bus = BusOf(userdata);
  const void* ids = nullptr;
  size_t size = 0;
  std::set<std::string> wanted;
  int r = sd_bus_message_read_array(call, 'i', &ids, &size);
  if (r >= 0) r = ReadNames(call, wanted);
  if (r < 0) return r;
  // size counts bytes, so it is divided by four to get ids.
  std::vector<std::int32_t> asked(static_cast<const std::int32_t*>(ids),
                                  static_cast<const std::int32_t*>(ids) + size / sizeof(std::int32_t));
  if (asked.empty())
    for (std::int32_t id = kRootId; IsKnown(bus, id); ++id) asked.push_back(id);
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
  for (const std::int32_t id : asked) {
    // Unknown ids are left out of the reply without an error.
    if (r < 0 || !IsKnown(bus, id)) continue;
    r = sd_bus_message_open_container(reply, 'r', "ia{sv}");
    if (r >= 0) r = sd_bus_message_append(reply, "i", id);
    if (r >= 0) r = AppendProperties(reply, bus, id, wanted);
    if (r >= 0) r = sd_bus_message_close_container(reply);
  }
  if (r >= 0) r = sd_bus_message_close_container(reply);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

int OnGetProperty(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  const Bus& bus = BusOf(userdata);
  std::int32_t id = 0;
  const char* name = nullptr;
  const int r = sd_bus_message_read(call, "is", &id, &name);
  if (r < 0) return r;
  if (!IsKnown(bus, id)) return UnknownItem(error);
  for (const MenuProperty& p : PropertiesOf(bus, id)) {
    // The property name is compared against the names PropertiesOf gives; an unmatched name falls
    // through to the error below.
    if (std::string_view(p.name) != name) continue;
    return p.isText ? sd_bus_reply_method_return(call, "v", "s", p.text.c_str())
                    : sd_bus_reply_method_return(call, "v", "b", static_cast<int>(p.flag));
  }
  return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "no such property");
}

// False for an id that names no item.
bool TakeEvent(const Bus& bus, std::int32_t id, std::string_view event) {
  if (!IsKnown(bus, id)) return false;
  if (event == "clicked" && IsItem(bus, id) && bus.shown)
    bus.loop.Post(bus.icon.receiver, kMenuCommandMessage, 0, 0,
                  bus.icon.menuItems[static_cast<size_t>(id - 1)].name);
  return true;
}

int OnEvent(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  std::int32_t id = 0;
  const char* event = nullptr;
  int r = sd_bus_message_read(call, "is", &id, &event);
  if (r < 0) return r;
  // A single unknown id turns the call into an error reply.
  if (!TakeEvent(BusOf(userdata), id, event)) return UnknownItem(error);
  return sd_bus_reply_method_return(call, nullptr);
}

// The array walk ends when entering the next struct returns 0. Each event's data and timestamp are
// skipped. Known items still fire when others in the group are unknown, and the unknown ids are
// returned.
int OnEventGroup(sd_bus_message* call, void* userdata, sd_bus_error*) {
  std::vector<std::int32_t> unknown;
  int r = sd_bus_message_enter_container(call, 'a', "(isvu)");
  while (r >= 0 && (r = sd_bus_message_enter_container(call, 'r', "isvu")) > 0) {
    std::int32_t id = 0;
    const char* event = nullptr;
    r = sd_bus_message_read(call, "is", &id, &event);
    if (r >= 0) r = sd_bus_message_skip(call, "vu");
    if (r >= 0) r = sd_bus_message_exit_container(call);
    if (r >= 0 && !TakeEvent(BusOf(userdata), id, event)) unknown.push_back(id);
  }
  // Leaves the array only after a clean walk; any error is returned as is.
  if (r >= 0) r = sd_bus_message_exit_container(call);
  if (r < 0) return r;
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0)
    r = sd_bus_message_append_array(reply, 'i', unknown.data(), unknown.size() * sizeof(std::int32_t));
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

// The items never change on being shown.
int OnAboutToShow(sd_bus_message* call, void*, sd_bus_error*) {
  // False: the client need not fetch the layout again.
  return sd_bus_reply_method_return(call, "b", 0);
}

int OnAboutToShowGroup(sd_bus_message* call, void*, sd_bus_error*) {
  // Two empty int arrays.
  return sd_bus_reply_method_return(call, "aiai", 0, 0);
}

// The properties are marked constant, so no change signals are expected for them. The signals are
// listed for introspection; in this file only LayoutUpdated is sent.
const sd_bus_vtable kMenuVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Version", "u", GetMenuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", GetMenuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", GetMenuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "as", GetMenuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", OnGetLayout, 0),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", OnGetGroupProperties, 0),
    SD_BUS_METHOD("GetProperty", "is", "v", OnGetProperty, 0),
    SD_BUS_METHOD("Event", "isvu", "", OnEvent, 0),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", OnEventGroup, 0),
    SD_BUS_METHOD("AboutToShow", "i", "b", OnAboutToShow, 0),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", OnAboutToShowGroup, 0),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

bool StatusNotifierItem::Bus::AddMenuObject() {
  // this becomes the userdata every handler reads through BusOf; the slot is kept in menuSlot.
  return sd_bus_add_object_vtable(bus, &menuSlot, kMenuPath, kMenuInterface, kMenuVtable, this) >= 0;
}

void StatusNotifierItem::Bus::MenuItemsChanged() {
  // The revision rises before the signal, so a GetLayout that follows reports the new number.
  // Parent 0 says the whole menu below the root changed. The result of the emit is not checked.
  ++menuRevision;
  sd_bus_emit_signal(bus, kMenuPath, kMenuInterface, "LayoutUpdated", "ui", menuRevision, kRootId);
}

}  // namespace mousecfg
