// The main window's languages: loading a language file into the text tables, applying it to the
// window, the pages and the tray icon, answering the control-text queries, the font face, and the
// messages that choose a language or warn with one of its texts.
#include <array>

#include "app/orv_main_wnd.h"
#include "config/settings/set_ini.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/layouts.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "ui/language_text_query.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr const char* kLanguageFolder = "res/Language/";
// Rows of the macro page that float once placed, so that wider texts beside them do not move them.
constexpr std::array<std::string_view, 2> kFloatingMacroRows = {"HLayout_Edit_Time", "bindkey_num_layout"};

constexpr std::string_view kTipId = "Tip";
constexpr std::string_view kMaxDataWarnId = "maxDataWarn";
constexpr std::string_view kMessageOkId = "MessageOK";
constexpr std::string_view kBleConnectErrId = "BleConnectErr";
constexpr std::string_view kHomeJsonErrId = "HomeJsonErr";

// The last text of the id written exactly so; empty when the table has none.
std::string LastTextExactly(const LanguageTexts& texts, std::string_view id) {
  std::string found;
  for (const auto& [key, text] : texts)
    if (key == id) found = text;
  return found;
}

}  // namespace

void COrvMainWnd::SwitchLanguage(int index) {
  languageFilePath = folder_.Resolve(kLanguageFolder + std::string(LanguageCodeFromId(index)) + ".ini");
  LoadLanguageFile(languageFilePath);
  SetTitle(windowTitle);
  RecreateTrayIcon();
  macroPage_.languageIndex = index;
  macroPage_.ApplyLanguage();
  mousePage_->LoadMessageTexts();
  homeLayout.SetOpenErrorText(
      LastLanguageTextOr(mousePage_->languageTexts, kHomeJsonErrId, kHomeLayoutOpenError));
  ReText();
  ApplyRelayout(m_PaintManager, relayoutList);
  FloatMacroRows();
  ApplyLanguageFont();
}

void COrvMainWnd::LoadLanguageFile(const fs::path& path) {
  windowTitle = IniReadString(path, kWindowNameSection, kWindowNameSection);
  languageFontFace = IniReadString(path, kFontNameSection, kFontNameSection);
  commonTexts = ReadLanguageSection(path, kCommonTextsSection);
  macroTexts = ReadLanguageSection(path, kMacroTextsSection);
  mouseTexts = ReadLanguageSection(path, kMouseTextsSection);
  mousePage_->languageTexts = ReadLanguageSection(path, kMousePageSection);
  macroPage_.languageTexts = ReadLanguageSection(path, kMacroPageSection);
  macroPage_.popupTexts = ReadLanguageSection(path, kMacroPopupSection);
  relayoutList = ReadRelayoutList(path);
  if (!fs::exists(path)) DebugOutput("language file missing: " + path.string());
}

std::optional<std::string> COrvMainWnd::QueryControlText(std::string_view id, std::string_view) {
  if (const std::string* text = FirstLanguageText(commonTexts, id)) return *text;
  const auto* tabs = dynamic_cast<const CTabLayoutUI*>(FindControl(kMainTabs));
  const bool macroPageShown = tabs && tabs->GetCurSel() == kMacroPageTab;
  const LanguageTexts* page = macroPageShown ? &macroTexts : (MousePageActive ? &mouseTexts : nullptr);
  if (const std::string* text = page ? FirstLanguageText(*page, id) : nullptr) return *text;
  return std::nullopt;
}

void COrvMainWnd::ApplyLanguageFont() { ApplyLanguageFace(m_PaintManager, languageFontFace); }

// A row floats only once a layout has placed it: floated before, it would sit at its parent's
// corner with no size (the macro page is not laid out before it is first shown).
void COrvMainWnd::FloatMacroRows() {
  for (const std::string_view name : kFloatingMacroRows) {
    CControlUI* row = FindControl(name);
    if (!row || !row->IsPlaced() || row->IsFloat()) continue;
    row->SetFloat(true);
  }
}

void COrvMainWnd::OnLanguageChosen() {
  const auto* code = MessagePayload<std::string>();
  int index = 0;
  if (!code || !LanguageIndexFromCode(*code, index)) return;
  if (index != LanguageId) {
    SwitchLanguage(index);
    if (!IniWriteInt(setIniPath, set_ini::kSet, set_ini::kLanguage, index))
      DebugOutput("[Set] Language not written to " + setIniPath.string());
    LanguageId = index;
  }
  // Brought to the front over the settings window, which stays open.
  SetTopMost(true);
  SetTopMost(false);
  BringToTop();
  ReText();
  Invalidate();
  ReTextKeptBox();
  m_PaintManager.NeedUpdate();
}

// A box of the no-device kinds says its message again in the new language; any other keeps its
// text (the Bluetooth failure was said in the language it happened in).
void COrvMainWnd::ReTextKeptBox() {
  CMsgWnd* box = keptMessageBox.get();
  if (!box) return;
  box->SetTitle(mousePage_->texts.tip);
  if (box->Kind() == DeviceMessageKind::kNone) return;
  box->SetMessageText(DeviceStateMessage(box->Kind()));
}

std::string COrvMainWnd::DeviceStateMessage(DeviceMessageKind kind) const {
  const MousePageTexts& texts = mousePage_->texts;
  if (kind == DeviceMessageKind::kWirelessUnconnected)
    return texts.wirelessUnlinked + "\n" + texts.wirelessUnlinked1 + "\n" + texts.wirelessUnlinked2 + "\n" +
           texts.wirelessUnlinked3;
  return texts.noDevice;
}

void COrvMainWnd::OnMaxDataWarn() {
  const LanguageTexts& texts = mousePage_->languageTexts;
  messageBoxes_.ShowMessageBoxModeless(this, LastTextExactly(texts, kTipId),
                                       LastTextExactly(texts, kMaxDataWarnId), 0,
                                       LastLanguageTextOr(texts, kMessageOkId, ""));
}

std::string COrvMainWnd::BleConnectFailedText() const {
  return LastLanguageTextOr(mousePage_->languageTexts, kBleConnectErrId, kBleConnectFailedText);
}

}  // namespace mousecfg
