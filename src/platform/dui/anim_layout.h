#pragma once
// A vertical layout that can play an effect of a UI effect library on a picture of itself: while
// the effect runs, the layout is painted as the library leaves the picture, frame by frame.
//
// The library is a module with three entry points ("GetAnimation", "ReleaseAnimation",
// "GetSurportAnimationType"); its effect object adds an effect (slot 0), clears its effects
// (slot 2) and runs them (slot 3), calling the layout back on the UI thread. The program loads no
// such module: its UiEffectManager has none, so every effect is refused and the windows show and
// go unanimated. Tests give theirs a module of their own.
//
// One UiEffectManager is current at a time (the last one made on any thread, until it goes); each
// AnimLayout takes its effect object from it when it is made. UI thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dui/layouts.h"

namespace mousecfg {

class AnimLayout;

// The library's calls back into the control that runs an effect.
class IUIEffectCallBack {
 public:
  virtual ~IUIEffectCallBack() = default;
  virtual void OnEffectStarted(int first, int second) = 0;
  // A non-zero first argument: the effect is over.
  virtual void OnEffectFinished(int first, int second) = 0;
  virtual void OnEffectFrame() = 0;
};

// What an effect is played on: the control's picture (width x height pixels of 0xAARRGGBB, rows
// of width pixels), which the library changes in place, the effect number, the frame constant 30
// and the direction (1 show, 0 hide).
struct EffectParams {
  AnimLayout* control = nullptr;
  std::vector<DWORD>* bitmap = nullptr;
  int width = 0;
  int height = 0;
  DWORD* pixels = nullptr;
  int effect = 0;
  int frameConstant = 30;
  int direction = 0;
};

// The effect object of the library, by its slots.
class IUIEffect {
 public:
  virtual ~IUIEffect() = default;
  virtual bool AppendAnimation(const EffectParams& params) = 0;      // slot 0
  virtual void ClearAllAnimation() = 0;                              // slot 2
  virtual bool Animation(IUIEffectCallBack* callback, int arg) = 0;  // slot 3
};

// The entry points of a loaded module; a missing one is empty.
struct UiEffectModule {
  std::function<IUIEffect*()> getAnimation;           // "GetAnimation"
  std::function<void(IUIEffect**)> releaseAnimation;  // "ReleaseAnimation"
  std::function<int()> getSupportAnimationType;       // "GetSurportAnimationType", never called
};

class UiEffectManager {
 public:
  // loadModule gives the module, or nullopt when there is none; without it nothing is loaded.
  explicit UiEffectManager(std::function<std::optional<UiEffectModule>()> loadModule = {});
  ~UiEffectManager();
  UiEffectManager(const UiEffectManager&) = delete;
  UiEffectManager& operator=(const UiEffectManager&) = delete;

  static UiEffectManager* Current();

  // True once the module is loaded with all three entry points; a module that lacks one is let go.
  bool LoadUiEffectLibrary();
  bool IsLoaded() const { return module_.has_value(); }
  // A new effect object of a loaded module, else null; given back with ReleaseAnimation.
  IUIEffect* GetAnimation();
  void ReleaseAnimation(IUIEffect*& effect);
  // Expires when the manager goes (with its module).
  std::weak_ptr<const bool> Alive() const { return alive_; }

 private:
  std::function<std::optional<UiEffectModule>()> loadModule_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  std::optional<UiEffectModule> module_;
  UiEffectManager* previous_;
};

class AnimLayout : public CVerticalLayoutUI, public IUIEffectCallBack {
 public:
  AnimLayout();
  ~AnimLayout() override;

  std::string_view GetClass() const override { return "AnimLayoutUI"; }
  void* GetInterface(std::string_view name) override;

  // Takes a picture of the layout and starts the effect on it; false while an effect runs, without
  // an effect object or without a picture.
  bool StartAnimation(int effect, int direction);
  bool IsRunning() const { return running_; }

  // While an effect runs, the picture as the library left it; else the layout as ever.
  void DoPaint(IRenderer& renderer, const RECT& dirty) override;

  void OnEffectStarted(int, int) override {}
  void OnEffectFinished(int first, int second) override;
  void OnEffectFrame() override;

 private:
  UiEffectManager* manager_ = nullptr;
  std::weak_ptr<const bool> managerAlive_;
  IUIEffect* effect_ = nullptr;
  bool running_ = false;
  std::vector<DWORD> snapshot_;
  SIZE snapshotSize_;
};

// A picture whose pixels without alpha but with a colour were drawn without it (text and fills
// on a window picture keep alpha 0): they become opaque, so the effect does not lose them.
void MakeColouredPixelsOpaque(std::vector<DWORD>& pixels);

// The skin tag "AnimLayout" (any case) makes an AnimLayout; any other tag nothing.
CControlUI* CreateAnimLayout(std::string_view tag);

}  // namespace mousecfg
