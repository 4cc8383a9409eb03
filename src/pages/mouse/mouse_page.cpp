// The mouse page: construction, start-up, texts, layouts, what the apply worker calls.
#include "pages/mouse/mouse_page.h"

#include <array>

#include "config/settings/set_ini.h"
#include "device/dispatch/request_reads.h"
#include "macro/document/macro_json.h"
#include "pages/mouse/apply_indicator.h"
#include "pages/mouse/mouse_key_sel_popup.h"
#include "platform/dui/list.h"
#include "platform/fs/json_file.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "ui/language_codes.h"
#include "ui/layout/container_info.h"
#include "ui/layout/layout_document.h"

namespace mousecfg {
namespace {

constexpr int kFreshWriteRepeatCount = 4;
constexpr const char* kShortCutMacros = "res/MouseVanta/ShortCutMac.json";
constexpr const char* kOtherKeyMacros = "res/MouseVanta/OtherKeyMac.json";
constexpr const char* kLanguageTextFile = "res/MouseVanta/Language/LanguageText.json";
// The leading slash is there because this path is appended to skinRoot at 754 rather than resolved
// against the program folder.
constexpr const char* kKeySelLayout = "/MouseVanta/MouseKeySel.json";
constexpr const char* kColourPalette = "res/MouseVanta/MouseA/Config/PopColor.ini";
// The layout files of a device page, under its root + "/Position/"; "mouseadv.json" is read for
// its names only.
constexpr std::array<const char*, 5> kPositionLayouts = {"mousekey.json", "mousekey2.json", "mouseadv.json",
                                                         "mouselight.json", "mousemain.json"};
// The comparison at 753 turns the file name into a string_view, so contents are compared, not
// pointers.
constexpr std::string_view kNamesOnlyLayout = "mouseadv.json";

// Where each language id of the page's texts goes: a page text or a lighting-view text.
struct TextSlot {
  std::string_view id;
  // A slot fills a page text, a lighting-view text, or both; a null member pointer is skipped.
  std::string MousePageTexts::*page = nullptr;
  std::string LedModeView::*view = nullptr;
};
constexpr std::array<TextSlot, 16> kTextSlots = {{
    {"Json Warn", &MousePageTexts::jsonWarn},
    {"Tip", &MousePageTexts::tip},
    {"OnlyOneKey", &MousePageTexts::onlyOneKey},
    {"Error", nullptr, &LedModeView::errorText},
    {"ImportErr", nullptr, &LedModeView::importErrorText},
    {"MessageOK", &MousePageTexts::ok},
    {"MessageCancel", &MousePageTexts::cancel},
    {"NoDevice", &MousePageTexts::noDevice},
    {"WireLessUnconnectTip", &MousePageTexts::wirelessUnlinked},
    {"WireLessUnconnectTip1", &MousePageTexts::wirelessUnlinked1},
    {"WireLessUnconnectTip2", &MousePageTexts::wirelessUnlinked2},
    {"WireLessUnconnectTip3", &MousePageTexts::wirelessUnlinked3},
    {"DeviceBusy", &MousePageTexts::deviceBusy},
    {"ResetErr", &MousePageTexts::resetError},
    {"Export", &MousePageTexts::exportTitle},
    {"Import", &MousePageTexts::importTitle},
}};

}  // namespace

MousePage::MousePage(DeviceLink& link, MacroStore& macroStore, MainWindowChannel& channel,
                     ProgramFolder folder, MessageBoxes& boxes, FileDialogs& dialogs)
    : ApplyPage(link, macroStore),
      channel_(channel),
      folder_(std::move(folder)),
      boxes_(boxes),
      dialogs_(dialogs) {
  // Set in the body, after the ApplyPage base and all members have been constructed.
  writeRepeatCount = kFreshWriteRepeatCount;
  // The popup keeps references to the page's deviceLink and startProgram, so these must outlive
  // it.
  keySelPopup = std::make_unique<MouseKeySelPopup>(deviceLink, boxes_, startProgram);
  colourPicker = std::make_unique<ColourPickerWindow>(folder_.Resolve(kColourPalette));
}

// The apply worker is joined before the page's members are destroyed.
MousePage::~MousePage() { JoinApplyWorker(); }

std::vector<std::string> MousePage::Init(CWindowWnd* window, CPaintManagerUI* manager) {
  mainWindow = window;
  paintManager = manager;
  deviceImage.ShortCutMac = LoadMacroList(folder_.Resolve(kShortCutMacros));
  deviceImage.OtherKeyMac = LoadMacroList(folder_.Resolve(kOtherKeyMacros));
  // The tip popup is opened only once, even if Init runs again.
  if (window && !tipPopup) tipPopup = WindowRef<CPopTipWnd>(CPopTipWnd::Open(window->GetHWND()));
  // A missing or unparsable text file leaves the function texts as they were, without a message.
  if (const auto text = ReadWholeFile(folder_.Resolve(kLanguageTextFile))) {
    if (const auto document = ParseJsonText(*text, kLanguageTextFile))
      config.record.LoadFunctionTexts(*document);
  }
  LoadMessageTexts();
  setIniPath = set_ini::SetIniPath(folder_);
  onlyOnePageVersion = IniReadInt(setIniPath, set_ini::kSet, set_ini::kOnlyOnePageVersion);
  // With version 0 the HID panel replaces the key-select panel; otherwise only the key-select
  // panel is shown, and the HID panel's visibility is left alone.
  if (onlyOnePageVersion == 0) {
    SetControlVisible(kKeySelPanel, false);
    SetControlVisible(kKeyHidPanel, true);
  } else {
    SetControlVisible(kKeySelPanel, true);
  }
  return describedControls;
}

void MousePage::LoadMessageTexts() {
  for (const TextSlot& slot : kTextSlots) {
    const std::string* text = LastLanguageText(languageTexts, slot.id);
    // A missing id leaves that slot's text as it was.
    if (!text) continue;
    if (slot.page) texts.*slot.page = *text;
    if (slot.view) ledModeView.*slot.view = *text;
  }
  // The view's OK and Cancel texts are copied after the loop, so they follow the page's texts even
  // when neither id was found.
  ledModeView.okText = texts.ok;
  ledModeView.cancelText = texts.cancel;
}

std::vector<std::string> MousePage::LoadLayout(const std::string& root) {
  // Cleared first, so describedControls holds only this call's names.
  describedControls.clear();
  if (!paintManager) return describedControls;
  // Reads one layout file, applies it unless namesOnly, and gives the names it described. A file
  // that cannot be read is said in a box and counts as an empty description.
  const auto load = [&](const std::string& path, bool namesOnly) {
    const std::optional<Json> document = ReadLayoutDocument(folder_, path);
    if (!document) {
      boxes_.ShowMessageBox(mainWindow, texts.tip, texts.jsonWarn, MessageBoxSkin::Msg2, texts.ok,
                            texts.cancel);
      return std::vector<std::string>();
    }
    CContainerInfo description;
    description.Load(*document);
    if (!namesOnly) description.ApplyTo(*paintManager);
    std::vector<std::string> names = description.GetControlNames();
    describedControls.insert(describedControls.end(), names.begin(), names.end());
    return names;
  };
  // The five position layouts load in array order; keySelControls receives only the names of the
  // key-select layout.
  for (const char* file : kPositionLayouts) load(root + "/Position/" + file, file == kNamesOnlyLayout);
  keySelControls = load(skinRoot + kKeySelLayout, false);

  // The highlight is captured before key 0 is highlighted; with version 0 no key is highlighted
  // and selectedKeyControl is left unchanged.
  keyPage.CaptureHighlight(*paintManager);
  currentKey = 0;
  if (onlyOnePageVersion != 0) {
    keyPage.Highlight(*paintManager, 0);
    selectedKeyControl = Find(KeyButtonName(0));
  }
  return describedControls;
}

int MousePage::RecordProfile() const { return ProfileIndexOrFirst(config.record.curporfile); }

CControlUI* MousePage::Find(std::string_view name) const {
  return paintManager ? paintManager->FindControl(name) : nullptr;
}

int MousePage::ShownProfile() const { return ProfileIndexOrFirst(currentProfile); }

DpiProfile& MousePage::ShownDpiProfile() { return config.record.dpiProfiles[ShownProfile()]; }

LedModeSettings& MousePage::ShownLedMode() {
  // An out-of-range LED mode, e.g. -1 or kLedModeCount, falls back to mode 0 of the shown profile.
  const int m = currentLedMode;
  return config.record.ledModes[ShownProfile()][m >= 0 && m < kLedModeCount ? m : 0];
}

void MousePage::SetControlText(std::string_view name, const std::string& text) {
  if (CControlUI* control = Find(name)) control->SetText(text);
}

// The control's own visibility, whichever page of a tab layout is shown: what the layouts and the
// page set.
std::optional<bool> MousePage::ControlVisible(std::string_view name) {
  const CControlUI* control = Find(name);
  return control ? std::optional<bool>(control->IsOwnVisible()) : std::nullopt;
}

void MousePage::SetControlVisible(std::string_view name, bool visible) {
  if (CControlUI* control = Find(name)) control->SetVisible(visible);
}

void MousePage::SelectComboItemSilently(std::string_view comboName, int index) {
  // A control that is not a combo is ignored.
  if (auto* combo = dynamic_cast<CComboUI*>(Find(comboName))) combo->SelectItem(index, false, false);
}

void MousePage::SelectLedModeItemSilently(int index) { SelectComboItemSilently(kLedModeComboName, index); }

void MousePage::ShowApplyProgress(ApplyProgress progress) {
  ShowApplyIndicator(*this, progress, ApplyOverlay::kFollows);
}

void MousePage::KillStatusPollTimer() {
  if (mainWindow) mainWindow->KillTimer(kStatusPollTimerId);
}

void MousePage::SetStatusPollTimer() {
  if (mainWindow) mainWindow->SetTimer(kStatusPollTimerId, static_cast<UINT>(kStatusPollPeriod.count()));
}

int MousePage::ConnectionMode() const {
  // Without a connection-mode reference, a dongle connection is assumed.
  return connectionModeRef ? connectionModeRef->load() : kDongleConnection;
}

bool MousePage::InvokeOnUiThread(const std::function<void()>& fn) { return channel_.Invoke(fn); }

}  // namespace mousecfg
