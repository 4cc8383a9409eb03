#include "platform/dui/window_registry.h"

#include <algorithm>
#include <atomic>

#include "platform/dui/window.h"

namespace mousecfg {

namespace {

struct Entry {
  WindowHandle handle;
  CWindowWnd* window;
  MessageLoop* loop;
};

// Topmost first.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

std::atomic<std::uint64_t> nextHandle{1};

std::vector<Entry>::iterator Find(WindowHandle handle) {
  return std::find_if(Entries().begin(), Entries().end(), [&](const Entry& e) { return e.handle == handle; });
}

}  // namespace

std::mutex& WindowRegistry::Mutex() {
  static std::mutex mutex;
  return mutex;
}

WindowHandle WindowRegistry::Register(CWindowWnd* window, MessageLoop* loop) {
  std::lock_guard lock(Mutex());
  const WindowHandle handle{nextHandle++};
  Entries().insert(Entries().begin(), Entry{handle, window, loop});
  return handle;
}

void WindowRegistry::Unregister(WindowHandle handle) {
  std::lock_guard lock(Mutex());
  const auto it = Find(handle);
  if (it != Entries().end()) Entries().erase(it);
}

bool WindowRegistry::IsWindow(WindowHandle handle) {
  std::lock_guard lock(Mutex());
  return Find(handle) != Entries().end();
}

CWindowWnd* WindowRegistry::Lookup(WindowHandle handle) {
  if (handle == kNoWindow) return nullptr;
  std::lock_guard lock(Mutex());
  const auto it = Find(handle);
  return it == Entries().end() ? nullptr : it->window;
}

MessageLoop* WindowRegistry::LoopOfLocked(WindowHandle handle) {
  const auto it = Find(handle);
  return it == Entries().end() ? nullptr : it->loop;
}

WindowHandle WindowRegistry::FindWindow(std::optional<std::string_view> className,
                                        std::optional<std::string_view> title) {
  std::vector<Entry> entries;
  {
    std::lock_guard lock(Mutex());
    entries = Entries();
  }
  for (const Entry& e : entries) {
    if (className && e.window->GetWindowClassName() != *className) continue;
    if (title && e.window->GetTitle() != *title) continue;
    return e.handle;
  }
  return kNoWindow;
}

std::vector<WindowHandle> WindowRegistry::WindowsInZOrder() {
  std::lock_guard lock(Mutex());
  std::vector<WindowHandle> handles;
  for (const Entry& e : Entries()) handles.push_back(e.handle);
  return handles;
}

void WindowRegistry::BringToTop(WindowHandle handle) {
  std::lock_guard lock(Mutex());
  const auto it = Find(handle);
  if (it != Entries().end()) std::rotate(Entries().begin(), it, it + 1);
}

void WindowRegistry::ForgetLoop(MessageLoop* loop) {
  std::lock_guard lock(Mutex());
  auto& entries = Entries();
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.loop == loop; }),
      entries.end());
}

}  // namespace mousecfg
