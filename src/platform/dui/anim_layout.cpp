#include "platform/dui/anim_layout.h"

#include "platform/dui/paint_manager.h"
#include "platform/dui/renderer.h"
#include "platform/dui/window.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr int kFrameConstant = 30;

UiEffectManager*& CurrentManager() {
  static UiEffectManager* current = nullptr;
  return current;
}

}  // namespace

UiEffectManager::UiEffectManager(std::function<std::optional<UiEffectModule>()> loadModule)
    : loadModule_(std::move(loadModule)), previous_(CurrentManager()) {
  CurrentManager() = this;
}

UiEffectManager::~UiEffectManager() {
  module_.reset();
  if (CurrentManager() == this) CurrentManager() = previous_;
}

UiEffectManager* UiEffectManager::Current() { return CurrentManager(); }

bool UiEffectManager::LoadUiEffectLibrary() {
  if (module_) return true;
  if (!loadModule_) return false;
  std::optional<UiEffectModule> module = loadModule_();
  if (!module) return false;
  if (!module->getAnimation || !module->releaseAnimation || !module->getSupportAnimationType) return false;
  module_ = std::move(module);
  return true;
}

IUIEffect* UiEffectManager::GetAnimation() { return module_ ? module_->getAnimation() : nullptr; }

void UiEffectManager::ReleaseAnimation(IUIEffect*& effect) {
  if (module_ && effect) module_->releaseAnimation(&effect);
  effect = nullptr;
}

AnimLayout::AnimLayout() : manager_(UiEffectManager::Current()) {
  if (!manager_) return;
  managerAlive_ = manager_->Alive();
  if (manager_->LoadUiEffectLibrary()) effect_ = manager_->GetAnimation();
}

AnimLayout::~AnimLayout() {
  if (!effect_) return;
  effect_->ClearAllAnimation();
  // The manager may have gone first at the end of the program; its module went with it.
  if (!managerAlive_.expired()) manager_->ReleaseAnimation(effect_);
}

void* AnimLayout::GetInterface(std::string_view name) {
  return name == "AnimLayout" ? this : CVerticalLayoutUI::GetInterface(name);
}

void MakeColouredPixelsOpaque(std::vector<DWORD>& pixels) {
  for (DWORD& pixel : pixels)
    if ((pixel & 0xFF000000u) == 0 && (pixel & 0x00FFFFFFu) != 0) pixel |= 0xFF000000u;
}

bool AnimLayout::StartAnimation(int effect, int direction) {
  if (running_ || !effect_) return false;
  CPaintManagerUI* manager = GetManager();
  if (!manager) return false;
  manager->EnsureLayout();  // a window just moved and sized has not been laid out yet
  const RECT& r = ItemRect();
  if (r.IsEmpty()) return false;
  snapshotSize_ = {r.Width(), r.Height()};
  if (!manager->PaintControlPicture(*this, snapshot_)) {
    snapshot_.clear();
    return false;
  }
  MakeColouredPixelsOpaque(snapshot_);
  EffectParams params;
  params.control = this;
  params.bitmap = &snapshot_;
  params.width = snapshotSize_.cx;
  params.height = snapshotSize_.cy;
  params.pixels = snapshot_.data();
  params.effect = effect;
  params.frameConstant = kFrameConstant;
  params.direction = direction;
  effect_->AppendAnimation(params);
  running_ = true;
  effect_->Animation(this, 0);
  return true;
}

void AnimLayout::DoPaint(IRenderer& renderer, const RECT& dirty) {
  if (!running_) {
    CVerticalLayoutUI::DoPaint(renderer, dirty);
    return;
  }
  if (!IsVisible() || Intersect(dirty, ItemRect()).IsEmpty()) return;
  renderer.DrawPixels(ItemRect(), snapshot_, snapshotSize_);
}

void AnimLayout::OnEffectFinished(int first, int) {
  if (first == 0) return;
  running_ = false;
  snapshot_.clear();
  snapshot_.shrink_to_fit();
  Invalidate();
}

// Each frame is on the screen before the library goes on to the next.
void AnimLayout::OnEffectFrame() {
  CPaintManagerUI* manager = GetManager();
  CWindowWnd* window = manager ? manager->GetPaintWindow() : nullptr;
  MessageLoop* loop = window ? window->GetLoop() : nullptr;
  if (!loop) return;
  if (IWindowHost* host = loop->GetWindowHost(); host && window->IsWindowVisible())
    host->PaintWindow(*window);
  else
    window->Invalidate();
}

CControlUI* CreateAnimLayout(std::string_view tag) {
  return EqualsIgnoreCase(tag, "AnimLayout") ? new AnimLayout : nullptr;
}

}  // namespace mousecfg
