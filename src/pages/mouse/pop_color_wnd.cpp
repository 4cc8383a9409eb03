/*
 * A colour picker window: InitWindow reads preset and user swatch colours from the palette ini
 * file and paints the swatches, then current_ is kept in step across the palette, the hex and RGB
 * edits and the swatches as the user picks or types. base_ holds the initial or last palette
 * colour, and presetIndex_ and userIndex_ mark the one selected swatch. OK saves the user swatches
 * and sends WM_ColorChosen to the owner; both buttons close the window, which then deletes itself.
 */
#include "pages/mouse/pop_color_wnd.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "platform/dui/color_palette.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr std::string_view kPresetSection = "Default";
constexpr std::string_view kUserSection = "SelfDefine";
constexpr std::string_view kPresetPrefix = "def_color";
constexpr std::string_view kUserPrefix = "cust_color";
constexpr std::string_view kPalette = "Pallet";
constexpr std::string_view kHexEdit = "colorHex";
constexpr std::array<std::string_view, 3> kRgbEdits = {"colorR", "colorG", "colorB"};
// kRgbMask drops the alpha byte; kOpaque is added back to a typed 24-bit value, so 0x12AB34
// becomes 0xFF12AB34.
constexpr DWORD kRgbMask = 0x00FFFFFF;
constexpr DWORD kOpaque = 0xFF000000;

std::string SwatchName(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

// A red, green or blue edit's value; outside 0..255 (negative included) it counts as 255.
DWORD ChannelValue(const std::string& text) {
  // For example "300" and "-4" both give 255.
  const int value = ParseCInt(text);
  return value < 0 || value > 255 ? 255u : static_cast<DWORD>(value);
}

}  // namespace

int SwatchIndex(std::string_view name, std::string_view prefix) {
  // The name must be the prefix and exactly one digit below kSwatchCount: "def_color3" gives 3,
  // and "def_color12" gives -1 by its length.
  if (name.size() != prefix.size() + 1 || !name.starts_with(prefix)) return -1;
  const char digit = name.back();
  return digit >= '0' && digit < '0' + CPopColorWnd::kSwatchCount ? digit - '0' : -1;
}

CPopColorWnd* CPopColorWnd::Open(WindowHandle owner, fs::path paletteFile, DWORD initial) {
  auto* picker = new CPopColorWnd(std::move(paletteFile), initial);
  if (picker->Create(owner, "", WS_POPUP, WS_EX_TOOLWINDOW, 100, 100, 800, 572) == kNoWindow) {
    delete picker;  // never became a window, so it cannot delete itself
    return nullptr;
  }
  return picker;
}

CPopColorWnd::CPopColorWnd(fs::path paletteFile, DWORD initial)
    : paletteFile_(std::move(paletteFile)), base_(initial), current_(initial) {}

void CPopColorWnd::InitWindow() {
  // Each section holds one key per swatch, "0" up to kSwatchCount - 1; Confirm writes the user row
  // back under the same keys.
  const IniSnapshot palette = IniSnapshot::Read(paletteFile_);
  for (int i = 0; i < kSwatchCount; ++i) {
    const std::string key = std::to_string(i);
    presets_[i] = ParseCUnsigned32(palette.String(kPresetSection, key));
    users_[i] = ParseCUnsigned32(palette.String(kUserSection, key));
    if (CControlUI* swatch = m_PaintManager.FindControl(SwatchName(kPresetPrefix, i)))
      swatch->SetBkColor(presets_[i]);
    if (CControlUI* swatch = m_PaintManager.FindControl(SwatchName(kUserPrefix, i)))
      swatch->SetBkColor(users_[i]);
  }
  ShowColorValues(base_);
}

void CPopColorWnd::SetEditText(std::string_view name, const std::string& text) {
  if (CControlUI* edit = m_PaintManager.FindControl(name)) edit->SetText(text);
}

void CPopColorWnd::ShowColorValues(DWORD colour) {
  colour &= kRgbMask;
  char hex[8];
  // Masked to 24 bits, the value always fits six hex digits and the terminator in hex[8]:
  // 0xFF12AB34 shows "12AB34" and 18, 171, 52.
  std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour));
  SetEditText(kHexEdit, hex);
  SetEditText(kRgbEdits[0], std::to_string(colour >> 16));
  SetEditText(kRgbEdits[1], std::to_string((colour >> 8) & 0xFF));
  SetEditText(kRgbEdits[2], std::to_string(colour & 0xFF));
}

void CPopColorWnd::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const std::string_view name = msg.pSender->GetName();
  if (msg.sType == notify::kClick) {
    OnClick(*msg.pSender);
  } else if (msg.sType == notify::kColorChanged) {
    if (name == kPalette) OnPaletteChanged();
  } else if (msg.sType == notify::kKillFocus || msg.sType == notify::kReturn) {
    if (name == kHexEdit)
      ApplyTyped(ParseHexEdit());
    else if (std::find(kRgbEdits.begin(), kRgbEdits.end(), name) != kRgbEdits.end())
      ApplyTyped(ParseRgbEdits());
  }
}

void CPopColorWnd::OnClick(CControlUI& sender) {
  const std::string_view name = sender.GetName();
  if (name == "popok") {
    Confirm();
  } else if (name == "popcancel") {
    // Cancel closes without sending any colour to the owner.
    Close(0);
  } else if (const int preset = SwatchIndex(name, kPresetPrefix); preset >= 0) {
    SelectPreset(preset);
  } else if (const int user = SwatchIndex(name, kUserPrefix); user >= 0) {
    SelectUserSwatch(user);
  }
}

// A palette that cannot be saved keeps the user's swatches only for this time; the colour is
// chosen all the same.
void CPopColorWnd::Confirm() {
  for (int i = 0; i < kSwatchCount; ++i) {
    // Each user colour is written in decimal; the first failed write stops the loop, leaving the
    // later swatches as they were in the file.
    if (!IniWriteString(paletteFile_, kUserSection, std::to_string(i), std::to_string(users_[i]))) {
      std::cerr << "mousecfg: your colours could not be saved to " << paletteFile_.string() << std::endl;
      break;
    }
  }
  // The full colour, alpha included, goes in lParam, and requesterId_ goes in wParam.
  mousecfg::SendMessage(GetOwner(), WM_ColorChosen, requesterId_, static_cast<LPARAM>(current_));
  Close(0);
}

void CPopColorWnd::SelectPreset(int index) { SelectSwatch(presetIndex_, userIndex_, presets_, index); }

void CPopColorWnd::SelectUserSwatch(int index) { SelectSwatch(userIndex_, presetIndex_, users_, index); }

// At most one swatch of both rows is selected.
void CPopColorWnd::SelectSwatch(int& selected, int& other, const std::array<DWORD, kSwatchCount>& row,
                                int index) {
  selected = index;
  // Selecting in one row clears the other's index, so ParseHexEdit's fallback and
  // RecolourSelectedUserSwatch see only this swatch; choosing a preset therefore stops later edits
  // from recolouring a user swatch.
  other = -1;
  current_ = row[index];
  SelectInPalette(current_);
  ShowColorValues(current_);
}

void CPopColorWnd::OnPaletteChanged() {
  const auto* palette = dynamic_cast<CColorPaletteUI*>(m_PaintManager.FindControl(kPalette));
  if (!palette) return;
  // base_ follows the palette too, so it becomes the hex fallback when no swatch is selected.
  base_ = current_ = palette->GetSelectColor();
  ShowColorValues(current_);
  RecolourSelectedUserSwatch(current_);
}

// Digits from the left, each shifted by four bits per digit after it; one character that is no
// hexadecimal digit stands for the colour last chosen, and an empty text for black. Only the low
// 24 bits count: a seventh digit would otherwise decide the alpha.
DWORD CPopColorWnd::ParseHexEdit() const {
  const CControlUI* edit = m_PaintManager.FindControl(kHexEdit);
  const std::string text = edit ? edit->GetText() : std::string();
  DWORD value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) {
      // The fallback order is the selected user swatch, then the selected preset, then base_.
      if (userIndex_ >= 0) return users_[userIndex_] & kRgbMask;
      if (presetIndex_ >= 0) return presets_[presetIndex_] & kRgbMask;
      return base_ & kRgbMask;
    }
    // Example: "1A2B3C" puts '1' at shift 20 and 'C' at 0, giving 0x1A2B3C; % 32 keeps every shift
    // below the width of DWORD.
    const auto shift = static_cast<unsigned>(4 * (text.size() - 1 - i)) % 32;
    value += static_cast<DWORD>(digit) << shift;
  }
  return value & kRgbMask;
}

DWORD CPopColorWnd::ParseRgbEdits() const {
  DWORD value = 0;
  for (const std::string_view name : kRgbEdits) {
    const CControlUI* edit = m_PaintManager.FindControl(name);
    // Red, green then blue: R 18, G 171, B 52 build ((18 * 256) + 171) * 256 + 52 = 0x12AB34.
    value = value * 256 + ChannelValue(edit ? edit->GetText() : std::string());
  }
  return value;
}

void CPopColorWnd::ApplyTyped(DWORD value) {
  // The edits are rewritten from the parsed value, so hex "ab" shows as "0000AB" with RGB 0, 0,
  // 171.
  ShowColorValues(value);
  current_ = value + kOpaque;
  SelectInPalette(current_);
  RecolourSelectedUserSwatch(current_);
}

void CPopColorWnd::RecolourSelectedUserSwatch(DWORD colour) {
  // Only a selected user swatch takes the new colour; preset swatches never change.
  if (userIndex_ < 0) return;
  users_[userIndex_] = colour;
  if (CControlUI* swatch = m_PaintManager.FindControl(SwatchName(kUserPrefix, userIndex_)))
    swatch->SetBkColor(colour);
}

void CPopColorWnd::SelectInPalette(DWORD colour) {
  if (auto* palette = dynamic_cast<CColorPaletteUI*>(m_PaintManager.FindControl(kPalette)))
    palette->SetSelectColor(colour);
}

void CPopColorWnd::OnFinalMessage(WindowHandle handle) {
  WindowImplBase::OnFinalMessage(handle);
  // The object deletes itself once the window is gone, which is why Open creates it with new.
  delete this;
}

}  // namespace mousecfg
