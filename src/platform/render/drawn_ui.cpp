#include "platform/render/drawn_ui.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <climits>
#include <iostream>

#include "platform/dui/clipboard.h"
#include "platform/dui/edit.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/utf32.h"
#include "platform/dui/window_impl_base.h"
#include "platform/dui/window_registry.h"
#include "platform/render/key_table.h"

// The sanitizers' settings for every program that draws (this file is linked into each of them);
// only builds with that sanitizer call them. The session-bus library that SDL's video start loads
// keeps buffers for the life of the process, which are not ours to free. Once the display
// connection broke, Xlib unlocks its display lock twice on the way out of the failed call; the
// connection is given up then and the program ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __tsan_default_suppressions() { return "mutex:libX11.so\n"; }

namespace mousecfg {

void RelayoutAllPaintManagers();  // paint_manager.cpp

namespace {

WPARAM WheelParam(int steps) {
  return static_cast<WPARAM>(static_cast<std::uint16_t>(static_cast<std::int16_t>(steps * 120))) << 16;
}

}  // namespace

bool StartOffscreenDrawing(std::string* error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (error) *error = TTF_GetError();
    return false;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  return true;
}

bool ShowSystemMessageBox(const std::string& title, const std::string& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

std::unique_ptr<DrawnUi> DrawnUi::Start(MessageLoop& loop, std::string* error) {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals belong to the program's own thread
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // a settings window keeps no screen awake
  // Only a real screen will do: SDL would otherwise fall back to drawing nowhere ("offscreen").
  std::string reason;
  bool started = false;
  if (const char* chosen = SDL_getenv("SDL_VIDEODRIVER"); chosen && *chosen) {
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) reason = SDL_GetError();
  } else {
    for (const char* driver : {"x11", "wayland"}) {
      if (std::string_view(driver) == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      if (started) break;
      if (reason.empty()) reason = SDL_GetError();  // the first driver's reason says most
    }
  }
  if (!started) {
    if (error) *error = reason;
    return nullptr;
  }
  if (!StartOffscreenDrawing(error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<DrawnUi>(new DrawnUi(loop));
}

DrawnUi::DrawnUi(MessageLoop& loop) : loop_(loop) {
  wakeEvent_ = SDL_RegisterEvents(1);
  OpenWakeChannel();
  SDL_StopTextInput();  // on until an edit takes the focus
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(0, &area) == 0)
    loop_.SetWorkArea({area.x, area.y, area.x + area.w, area.y + area.h});
  SetTextMeasurer(&text_);
  SetClipboardAccess({[] {
                        char* text = SDL_GetClipboardText();
                        std::string copy = text ? text : "";
                        SDL_free(text);
                        return copy;
                      },
                      [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
  loop_.SetWindowHost(this);
  loop_.SetWaiter(this);
  CPaintManagerUI::SetControlPicturePainter(
      [this](CPaintManagerUI& manager, CControlUI& control, std::vector<DWORD>& pixels) {
        return PaintControlPicture(manager, control, pixels);
      });
  RelayoutAllPaintManagers();
}

// The window painted on a transparent ground, the control's rectangle cut out of it.
bool DrawnUi::PaintControlPicture(CPaintManagerUI& manager, CControlUI& control, std::vector<DWORD>& pixels) {
  const SIZE client = manager.GetClientSize();
  const RECT r = Intersect(control.GetPos(), {0, 0, client.cx, client.cy});
  if (r.IsEmpty() || !(r == control.GetPos())) return false;
  Canvas canvas(text_, client);
  if (!canvas.IsValid()) return false;
  canvas.Paint(manager, 0x00000000);
  SDL_Surface* surface = canvas.Surface();
  for (int y = 0; y < r.Height(); ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      (r.top + y) * surface->pitch);
    std::copy(row + r.left, row + r.right, pixels.begin() + static_cast<ptrdiff_t>(y) * r.Width());
  }
  return true;
}

DrawnUi::~DrawnUi() {
  CPaintManagerUI::SetControlPicturePainter(nullptr);
  loop_.SetWaiter(nullptr);
  loop_.SetWindowHost(nullptr);
  for (auto& [handle, shown] : shown_) {
    shown.canvas.reset();
    // Without a display SDL would wait for ever for the window to go; the process ends anyway.
    if (shown.window && !displayLost_) SDL_DestroyWindow(shown.window);
  }
  shown_.clear();
  SetClipboardAccess({});
  SetTextMeasurer(nullptr);
  RelayoutAllPaintManagers();
  CloseWakeChannel();
  if (displayLost_) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // lets go of the session bus too
}

std::uint32_t DrawnUi::SdlWindowId(WindowHandle window) const {
  const auto it = shown_.find(window);
  return it == shown_.end() || !it->second.window ? 0 : SDL_GetWindowID(it->second.window);
}

WindowHandle DrawnUi::WindowOfSdlId(std::uint32_t id) const {
  for (const auto& [handle, shown] : shown_)
    if (shown.window && SDL_GetWindowID(shown.window) == id) return handle;
  return kNoWindow;
}

void DrawnUi::WindowShown(CWindowWnd& window, bool shown) {
  const WindowHandle handle = window.GetHWND();
  auto it = shown_.find(handle);
  if (!shown) {
    if (it != shown_.end()) SDL_HideWindow(it->second.window);
    if (dragging_ == handle) dragging_ = kNoWindow;
    return;
  }
  if (it == shown_.end()) {
    const RECT r = window.GetWindowRect();
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (window.GetExStyle() & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_SKIP_TASKBAR;
    // A window that never takes the keys floats above the others, as a tooltip does; the desktop
    // then gives it no focus either.
    if (window.GetExStyle() & WS_EX_NOACTIVATE) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* sdl = SDL_CreateWindow(window.GetTitle().c_str(), r.left, r.top, std::max(1, r.Width()),
                                       std::max(1, r.Height()), flags);
    if (!sdl) {
      std::clog << "window " << window.GetWindowClassName() << " not shown: " << SDL_GetError() << '\n';
      return;
    }
    it = shown_.emplace(handle, Shown{sdl, nullptr, -1}).first;
    WatchDisplayConnection(sdl);
  }
  SDL_ShowWindow(it->second.window);
  if (SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(it->second.window);
  loop_.RequestPaint(handle);
}

void DrawnUi::WindowMoved(CWindowWnd& window) {
  const auto it = shown_.find(window.GetHWND());
  if (it == shown_.end()) return;
  const RECT r = window.GetWindowRect();
  SDL_SetWindowPosition(it->second.window, r.left, r.top);
  int w = 0, h = 0;
  SDL_GetWindowSize(it->second.window, &w, &h);
  if (w != std::max(1, r.Width()) || h != std::max(1, r.Height()))
    SDL_SetWindowSize(it->second.window, std::max(1, r.Width()), std::max(1, r.Height()));
  loop_.RequestPaint(window.GetHWND());
}

void DrawnUi::WindowRaised(CWindowWnd& window) {
  const auto it = shown_.find(window.GetHWND());
  // Raising asks the desktop for the input focus too; a window that never takes it stays on top
  // by its flags instead.
  if (it != shown_.end() && !(window.GetExStyle() & WS_EX_NOACTIVATE)) SDL_RaiseWindow(it->second.window);
}

void DrawnUi::WindowMinimized(CWindowWnd& window) {
  const auto it = shown_.find(window.GetHWND());
  if (it != shown_.end()) SDL_MinimizeWindow(it->second.window);
}

// SDL restores only a window its flags call minimised, and a window the desktop minimised need
// not be one: mapped again (the way back from iconic) and raised, the window comes back.
void DrawnUi::WindowRestored(CWindowWnd& window) {
  const auto it = shown_.find(window.GetHWND());
  if (it == shown_.end()) return;
  SDL_ShowWindow(it->second.window);
  SDL_RestoreWindow(it->second.window);
  MapOnDesktop(it->second.window);
  SDL_RaiseWindow(it->second.window);
  loop_.RequestPaint(window.GetHWND());
}

void DrawnUi::WindowDestroyed(WindowHandle handle) {
  const auto it = shown_.find(handle);
  if (it == shown_.end()) return;
  it->second.canvas.reset();
  SDL_DestroyWindow(it->second.window);
  shown_.erase(it);
  if (dragging_ == handle) dragging_ = kNoWindow;
}

void DrawnUi::PaintWindow(CWindowWnd& window) {
  const auto it = shown_.find(window.GetHWND());
  auto* skinned = dynamic_cast<WindowImplBase*>(&window);
  if (it == shown_.end() || !skinned || !window.IsWindowVisible() || displayLost_) return;
  Shown& shown = it->second;
  CPaintManagerUI& manager = skinned->GetPaintManager();
  const RECT client = window.GetClientRect();
  const SIZE size{std::max(1, client.Width()), std::max(1, client.Height())};
  if (!shown.canvas || !(shown.canvas->Size() == size)) {
    shown.canvas = std::make_unique<Canvas>(text_, size);
    shown.skinGeneration = manager.GetSkinGeneration();
  }
  if (shown.skinGeneration != manager.GetSkinGeneration()) {
    shown.canvas->Painter().Flush();  // images of the old skin
    shown.skinGeneration = manager.GetSkinGeneration();
  }
  shown.canvas->Paint(manager);
  SDL_Surface* screen = SDL_GetWindowSurface(shown.window);
  if (!screen) return;
  SDL_SetSurfaceBlendMode(shown.canvas->Surface(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(shown.canvas->Surface(), nullptr, screen, nullptr);  // converts to any screen depth
  SDL_UpdateWindowSurface(shown.window);
  if (++presents_ == 1 && firstPresent_) firstPresent_();
}

void DrawnUi::HandleEvent(const SDL_Event& event) {
  if (event.type == wakeEvent_) {
    wakePending_ = false;
    return;
  }
  switch (event.type) {
    case SDL_WINDOWEVENT: {
      const WindowHandle handle = WindowOfSdlId(event.window.windowID);
      if (handle == kNoWindow) return;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          PostMessage(handle, WM_CLOSE);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          loop_.RequestPaint(handle);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          PostMessage(handle, WM_MOUSELEAVE);
          break;
        default:
          break;
      }
      return;
    }
    case SDL_MOUSEMOTION:
      HandleMouse(event, WindowOfSdlId(event.motion.windowID));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouse(event, WindowOfSdlId(event.button.windowID));
      return;
    case SDL_MOUSEWHEEL:
      HandleMouse(event, WindowOfSdlId(event.wheel.windowID));
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event);
      return;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      return;
    default:
      return;
  }
}

bool DrawnUi::PushClick(CWindowWnd& window, POINT pt) {
  const std::uint32_t id = SdlWindowId(window.GetHWND());
  if (id == 0) return false;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = id;
  motion.motion.x = pt.x;
  motion.motion.y = pt.y;
  SDL_PushEvent(&motion);
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event button{};
    button.type = type;
    button.button.windowID = id;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = pt.x;
    button.button.y = pt.y;
    SDL_PushEvent(&button);
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  return true;
}

bool DrawnUi::SaveWindowPicture(CWindowWnd& window, const std::filesystem::path& file, std::string* error) {
  auto* skinned = dynamic_cast<WindowImplBase*>(&window);
  if (!skinned) {
    if (error) *error = "the window has no controls to draw";
    return false;
  }
  const RECT client = window.GetClientRect();
  Canvas canvas(text_, {client.Width(), client.Height()});
  if (!canvas.IsValid()) {
    if (error) *error = SDL_GetError();
    return false;
  }
  canvas.Paint(skinned->GetPaintManager());
  return canvas.SavePng(file, error);
}

bool DrawnUi::RaiseModalOf(CWindowWnd& owner) {
  for (WindowHandle handle : WindowRegistry::WindowsInZOrder()) {
    CWindowWnd* other = WindowRegistry::Lookup(handle);
    if (other && other->GetOwner() == owner.GetHWND() && other->IsWindowVisible() &&
        other->IsWindowEnabled()) {
      other->BringToTop();
      loop_.SetFocusWindow(handle);
      return true;
    }
  }
  return false;
}

void DrawnUi::HandleMouse(const SDL_Event& event, WindowHandle handle) {
  CWindowWnd* window = WindowRegistry::Lookup(handle);
  if (!window) return;
  const RECT frame = window->GetWindowRect();
  if (event.type == SDL_MOUSEWHEEL) {
    if (!window->IsWindowEnabled()) return;
    const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
    const POINT at = loop_.GetCursorPos();
    if (steps) window->PostMessage(WM_MOUSEWHEEL, WheelParam(steps), MakePointParam(at.x, at.y));
    return;
  }
  const bool motion = event.type == SDL_MOUSEMOTION;
  const POINT pt = motion ? POINT{event.motion.x, event.motion.y} : POINT{event.button.x, event.button.y};
  const POINT screen{frame.left + pt.x, frame.top + pt.y};
  loop_.SetCursorPos(screen);
  if (motion) {
    if (dragging_ == handle) {
      int x = 0, y = 0;
      SDL_GetGlobalMouseState(&x, &y);
      window->MoveWindow(x - dragOffset_.x, y - dragOffset_.y, frame.Width(), frame.Height());
      return;
    }
    if (window->IsWindowEnabled()) window->PostMessage(WM_MOUSEMOVE, 0, MakePointParam(pt.x, pt.y));
    return;
  }
  const bool left = event.button.button == SDL_BUTTON_LEFT;
  if (!left && event.button.button != SDL_BUTTON_RIGHT) return;
  if (event.type == SDL_MOUSEBUTTONUP) {
    if (left && dragging_ == handle) {
      dragging_ = kNoWindow;
      SDL_CaptureMouse(SDL_FALSE);
      return;
    }
    if (window->IsWindowEnabled())
      window->PostMessage(left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MakePointParam(pt.x, pt.y));
    return;
  }
  if (!window->IsWindowEnabled()) {
    RaiseModalOf(*window);  // the press itself is dropped
    return;
  }
  if (left && window->SendMessage(WM_NCHITTEST, 0, MakePointParam(screen.x, screen.y)) == HTCAPTION) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    dragging_ = handle;
    dragOffset_ = {x - frame.left, y - frame.top};
    SDL_CaptureMouse(SDL_TRUE);
    loop_.SetFocusWindow(handle);
    return;
  }
  UINT message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
  if (left && event.button.clicks >= 2) message = WM_LBUTTONDBLCLK;
  window->PostMessage(message, left ? 1 : 2, MakePointParam(pt.x, pt.y));
}

void DrawnUi::HandleKey(const SDL_Event& event) {
  const std::optional<KeyCode> code = KeyFromSdlScancode(event.key.keysym.scancode);
  if (!code) return;
  const bool up = event.type == SDL_KEYUP;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  const UINT message = up ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
  char32_t character = 0;
  // Ctrl with a letter types a control character, as the edits' shortcuts expect.
  if (!up && (event.key.keysym.mod & KMOD_CTRL) && code->virtualKey >= 'A' && code->virtualKey <= 'Z')
    character = code->virtualKey - 'A' + 1;
  loop_.DeliverKeyEvent({message, code->virtualKey, code->scanCode, code->extended}, character);
}

void DrawnUi::HandleText(const char* utf8) {
  const WindowHandle focus = loop_.GetFocusWindow();
  for (char32_t c : Utf8ToUtf32(utf8)) PostMessage(focus, WM_CHAR, c, 0);
}

void DrawnUi::SyncInputState() {
  CWindowWnd* focus = WindowRegistry::Lookup(loop_.GetFocusWindow());
  auto* skinned = dynamic_cast<WindowImplBase*>(focus);
  auto* edit = skinned ? dynamic_cast<CEditUI*>(skinned->GetPaintManager().GetFocus()) : nullptr;
  if (edit && !edit->IsReadOnly()) {
    if (!textInput_) SDL_StartTextInput();
    textInput_ = true;
    const RECT caret = edit->GetCaretRect();
    SDL_Rect at{caret.left, caret.top, 1, caret.Height()};
    SDL_SetTextInputRect(&at);  // an input method shows its pre-edit text there
  } else if (textInput_) {
    SDL_StopTextInput();
    textInput_ = false;
  }
  const auto it = shown_.find(loop_.GetFocusWindow());
  if (it != shown_.end())
    SDL_SetWindowKeyboardGrab(it->second.window, loop_.HasKeyCapture() ? SDL_TRUE : SDL_FALSE);
}

}  // namespace mousecfg
