#include "ui/version/soft_version.h"

#include <array>

#include "platform/debug/debug_output.h"
#include "platform/fs/fs.h"
#include "platform/net/http.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr std::string_view kUpgradeProgram = "Upgrade.exe";
constexpr std::string_view kInstallerFolder = "123";

// The regular file text names inside root (symbolic links resolved), by its full path.
std::optional<fs::path> FileInside(const fs::path& root, std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path base = fs::canonical(root, ec);
  if (ec) return std::nullopt;
  const fs::path file = fs::canonical(base / NormalizeSeparators(text), ec);
  if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
  const fs::path relative = file.lexically_relative(base);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return file;
}

}  // namespace

SoftVersion* SoftVersion::Open(CWindowWnd& owner, SoftVersionSetup setup) {
  auto* window = new SoftVersion(std::move(setup));
  if (window->Create(owner.GetHWND(), kSoftVersionTitle, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 0, 0,
                     kSoftVersionWidth, kSoftVersionHeight) == kNoWindow) {
    delete window;  // never became a window, so it cannot delete itself
    return nullptr;
  }
  window->CenterWindow();
  return window;
}

void SoftVersion::Notify(TNotifyUI& msg) {
  if (msg.sType != notify::kClick || !msg.pSender) return;
  struct ClickRow {
    std::string_view control;
    void (SoftVersion::*action)();
  };
  static constexpr std::array<ClickRow, 7> kRows = {{
      {"closebtn", &SoftVersion::CloseWithoutResult},
      {"btn_Online", &SoftVersion::ShowOnline},
      {"btn_DownVersion", &SoftVersion::DownloadServerVersion},
      {"btn_IndexVersion", &SoftVersion::ShowVersionInfo},
      {"btn_StartUpdata", &SoftVersion::StartUpgrade},
      {"btn_TempBtn", &SoftVersion::DownloadInstaller},
      {"btn_OpenPdf", &SoftVersion::OpenManual},
  }};
  for (const ClickRow& row : kRows)
    if (msg.pSender->GetName() == row.control) return (this->*row.action)();
}

void SoftVersion::CloseWithoutResult() { Close(0); }

bool SoftVersion::ReadLocalVersion(const fs::path& file) {
  const std::optional<std::string> text = ReadWholeFile(file);
  if (text) ReadLocalVersionText(*text, versions_);
  return text.has_value();
}

bool SoftVersion::ReadServerVersion(const fs::path& file) {
  const std::optional<std::string> text = ReadWholeFile(file);
  if (text) ReadServerVersionText(*text, versions_);
  return text.has_value();
}

void SoftVersion::ShowVersionInfo() {
  if (!ReadServerVersion(setup_.folder.Resolve(kServerVersionFile))) Tell(setup_.texts.fileMissing);
  if (CControlUI* line = m_PaintManager.FindControl("lab_IndexVersion"))
    line->SetText(
        FormatVersionLine(setup_.texts.versionLine, versions_.currentVersion, versions_.newestVersion));
}

// No routing table to read (a restricted system) counts as online: the question is only a hint.
void SoftVersion::ShowOnline() {
  const bool offline = DefaultRouteState(setup_.services.routingTables) == NetworkState::kNotConnected;
  Tell(offline ? setup_.texts.offline : setup_.texts.online);
}

// The file lands in the user's folder (see user_data.h); a refused or failed download keeps the
// earlier one, so the version line never shows a half file.
void SoftVersion::DownloadServerVersion() {
  ReadLocalVersion(setup_.folder.Resolve(kLocalVersionFile));
  HttpDownload(versions_.serverAddress, setup_.folder.Root() / kServerVersionFile,
               setup_.services.httpLimits);
}

// Once the upgrade program runs, the owner ends the program the ordinary way: saved, threads joined.
void SoftVersion::StartUpgrade() {
  const fs::path upgrade = setup_.folder.Resolve(kUpgradeProgram);
  std::error_code ec;
  if (fs::is_regular_file(upgrade, ec) && setup_.services.startProgram({upgrade.string()})) {
    mousecfg::PostMessage(GetOwner(), WM_CLOSE);
    return;
  }
  Tell(setup_.texts.upgradeMissing);
}

void SoftVersion::DownloadInstaller() {
  DownloadFile(setup_.installerAddress, setup_.folder.Root() / kInstallerFolder, setup_.services.httpLimits);
}

// The button's own text names the manual: a web address, or a file of the program folder. Any
// other text is no command and no path of ours.
void SoftVersion::OpenManual() {
  CControlUI* button = m_PaintManager.FindControl("btn_OpenPdf");
  const std::string text = button ? button->GetText() : std::string();
  if (IsWebAddress(text)) {
    setup_.services.openWebLink(text, setup_.services.startProgram);
  } else if (const auto file = FileInside(setup_.folder.Root(), text)) {
    setup_.services.startProgram({"xdg-open", file->string()});
  } else {
    DebugOutput("version window: the manual \"" + text + "\" is no web address and no file of the program");
  }
}

void SoftVersion::Tell(const std::string& text) {
  setup_.boxes.SystemMessageBox(this, text, setup_.texts.caption);
}

void SoftVersion::OnFinalMessage(WindowHandle handle) {
  WindowImplBase::OnFinalMessage(handle);
  delete this;
}

}  // namespace mousecfg
