#pragma once
// The colour picker window: a colour field ("Pallet"), eight preset swatches and eight of the
// user's own from the palette file, the colour as six hexadecimal digits and as red, green and
// blue. OK stores the user's swatches in the palette file and sends the chosen colour to the owner
// (WM_ColorChosen: requester id, colour); Cancel only closes. A heap window that deletes itself
// when destroyed. UI thread.
//
// Palette file: [Default] and [SelfDefine], keys "0".."7", unsigned decimal 0xAARRGGBB (read as
// unsigned 32-bit numbers: an opaque colour is beyond the int range); a missing key or file reads 0.
#include <array>
#include <cstdint>
#include <string>

#include "platform/dui/window_impl_base.h"
#include "platform/fs/fs.h"

namespace mousecfg {

class CPopColorWnd final : public WindowImplBase {
 public:
  static constexpr int kSwatchCount = 8;
  // A new picker window owned by owner, base and current colour initial, not yet placed or shown
  // (shown at once, it would flash at its first place). Null when its skin cannot be built.
  static CPopColorWnd* Open(WindowHandle owner, fs::path paletteFile, DWORD initial);

  std::string GetWindowClassName() const override { return "PopColorWnd"; }

  // The edits show the colour's low 24 bits: "colorHex" as six digits, "colorR", "colorG" and
  // "colorB" in decimal.
  void ShowColorValues(DWORD colour);

  DWORD BaseColour() const { return base_; }
  DWORD CurrentColour() const { return current_; }
  int SelectedPreset() const { return presetIndex_; }
  int SelectedUserSwatch() const { return userIndex_; }
  const std::array<DWORD, kSwatchCount>& Presets() const { return presets_; }
  const std::array<DWORD, kSwatchCount>& UserColours() const { return users_; }

 protected:
  std::string GetSkinFile() const override { return "popcolor.xml"; }
  // Reads both palettes from the file onto their swatches and shows the base colour.
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  CPopColorWnd(fs::path paletteFile, DWORD initial);
  ~CPopColorWnd() override = default;
  void OnClick(CControlUI& sender);
  void Confirm();
  void SelectPreset(int index);
  void SelectUserSwatch(int index);
  void SelectSwatch(int& selected, int& other, const std::array<DWORD, kSwatchCount>& row, int index);
  void OnPaletteChanged();
  // A typed 24-bit colour becomes the current one, opaque.
  void ApplyTyped(DWORD value);
  DWORD ParseHexEdit() const;
  DWORD ParseRgbEdits() const;
  // The user swatch that is selected, if any, takes the colour.
  void RecolourSelectedUserSwatch(DWORD colour);
  void SelectInPalette(DWORD colour);
  void SetEditText(std::string_view name, const std::string& text);

  fs::path paletteFile_;
  std::array<DWORD, kSwatchCount> presets_{};
  std::array<DWORD, kSwatchCount> users_{};
  int userIndex_ = -1;
  int presetIndex_ = -1;
  DWORD base_;
  DWORD current_;
  std::uint32_t requesterId_ = 1;
};

// The digit of a swatch name, prefix followed by exactly one digit 0..7; -1 for any other name.
int SwatchIndex(std::string_view name, std::string_view prefix);

}  // namespace mousecfg
