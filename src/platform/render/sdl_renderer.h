#pragma once
// The UI library's renderer on an SDL renderer: blended colour fills and frames, image strings
// (source, dest clipped to the control, nine-patch corners, hole, tiling, exact-colour mask, fade,
// linear scaling) and text through the TextEngine. Images load once per renderer: "./name" from
// the program folder, any other name under the skin's resource folder; a name that would lead out
// of its folder is refused, and a missing or refused file draws nothing (said once on the log).
// Owned by a Canvas; UI thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dui/renderer.h"
#include "platform/render/text_engine.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace mousecfg {

// Where an image name of a skin is read from; nullopt for a name that is refused (absolute, or
// leading out of its folder through "..").
std::optional<std::filesystem::path> ResolveImagePath(std::string_view name);

class SdlRenderer final : public IRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, TextEngine& text, SIZE size);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void FillRect(const RECT& rc, DWORD color) override;
  bool DrawImage(const RECT& rc, const ImageSpec& image, int frame = 0) override;
  void DrawText(const RECT& rc, std::string_view utf8, const TFontInfo& font, DWORD color,
                UINT format) override;
  void DrawPixels(const RECT& rc, std::span<const DWORD> pixels, SIZE size) override;
  void DrawBorder(const RECT& rc, int size, DWORD color) override;
  void PushClip(const RECT& rc) override;
  void PopClip() override;
  std::vector<int> AnimationDelays(const ImageSpec& image) override;

  // Forgets every loaded image and text (after the skin changed).
  void Flush();
  // Images that could not be drawn since the last Flush (for outlines and logs).
  const std::vector<std::string>& MissingImages() const { return missing_; }

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  struct Animation {
    std::vector<Texture> frames;
    std::vector<int> delays;
  };
  const Texture* Load(const std::string& name, DWORD mask, int frame);
  const Animation* LoadAnimation(const std::filesystem::path& path, DWORD mask);
  void Copy(const Texture& t, const RECT& src, const RECT& dst);
  void ApplyClip();

  SDL_Renderer* renderer_;
  TextEngine& text_;
  RECT bounds_;
  std::vector<RECT> clips_;
  std::map<std::pair<std::string, DWORD>, Texture> images_;  // by name and mask; null = missing
  std::map<std::pair<std::string, DWORD>, Animation> animations_;
  using TextKey = std::tuple<std::string, std::string, int, bool, bool, bool, DWORD>;
  std::map<TextKey, Texture> texts_;
  std::vector<std::string> missing_;
};

}  // namespace mousecfg
