#pragma once
// SoftVersion: the version window the main window opens modally from "modal_popwnd_btn". It shows
// this installation's version beside the newest one named in the downloaded SeverVersion.json, and
// offers: whether the machine is online, the version file's download, the installer's download
// (hidden), starting the program folder's Upgrade.exe, and opening the manual. Nothing downloaded
// is run or opened here. It deletes itself when its window is destroyed, so its owner holds a
// WindowRef. UI thread; the downloads block it, bounded by the HTTP limits.
#include <string>

#include "platform/dialogs/dialogs.h"
#include "platform/dui/window_impl_base.h"
#include "ui/version/soft_version_texts.h"
#include "ui/version/update_services.h"
#include "ui/version/version_files.h"

namespace mousecfg {

struct SoftVersionSetup {
  ProgramFolder folder;
  UpdateServices& services;
  MessageBoxes& boxes;
  SoftVersionTexts texts;
  std::string installerAddress;  // [Set] "InstallerUrl"
};

inline constexpr const char* kSoftVersionTitle = "透明窗口演示";
inline constexpr int kSoftVersionWidth = 800;
inline constexpr int kSoftVersionHeight = 572;

class SoftVersion final : public WindowImplBase {
 public:
  // A new version window owned by owner, centred, not yet shown (its skin's size wins over the
  // window's own); null when its skin cannot be built.
  static SoftVersion* Open(CWindowWnd& owner, SoftVersionSetup setup);

  std::string GetWindowClassName() const override { return "SoftVersion"; }
  // Clicks only: each of the window's buttons does its part (rows in soft_version.cpp).
  void Notify(TNotifyUI& msg) override;

  // "文件不存在" when SeverVersion.json cannot be read; then the version line either way.
  void ShowVersionInfo();
  // Fill the texts from a file; nothing happens when it cannot be read. True when it was read.
  bool ReadLocalVersion(const fs::path& file);
  bool ReadServerVersion(const fs::path& file);
  const VersionTexts& Versions() const { return versions_; }

 protected:
  std::string GetSkinFile() const override { return "SoftVersion.xml"; }
  void OnFinalMessage(WindowHandle handle) override;

 private:
  explicit SoftVersion(SoftVersionSetup setup) : setup_(std::move(setup)) {}
  ~SoftVersion() override = default;

  void CloseWithoutResult();
  void ShowOnline();
  void DownloadServerVersion();
  void StartUpgrade();
  void DownloadInstaller();
  void OpenManual();
  void Tell(const std::string& text);

  SoftVersionSetup setup_;
  VersionTexts versions_;
};

}  // namespace mousecfg
