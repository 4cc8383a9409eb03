#include "app/program_entry.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "app/orv_main_wnd.h"
#include "app/program_devices.h"
#include "app/program_environment.h"
#include "app/startup_description.h"
#include "app/ui_script_runner.h"
#include "device/catalogue/catalogue_password.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/anim_layout.h"
#include "platform/env/environment.h"
#include "platform/fs/user_data.h"
#include "platform/render/drawn_ui.h"
#include "platform/render/icon_pixmaps.h"
#include "platform/render/skin_file_dialogs.h"
#include "platform/sys/instance_guard.h"
#include "platform/sys/program_file.h"
#include "platform/sys/status_notifier.h"
#include "platform/sys/termination_signals.h"
#include "ui/message_box/save_failure_box.h"
#include "ui/message_box/skinned_message_boxes.h"

namespace mousecfg {
namespace {

constexpr int kExitCannotRun = 1;
constexpr int kExitBadRequest = 2;
// The image of the main window's icon (kMainWindowIcon), and the sizes a tray is given.
constexpr const char* kMainWindowIconFile = "res/mousecfg.png";
const std::vector<int> kTrayIconSizes = {128, 32};

std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
  return line;
}

void Say(std::ostream& stream, const std::string& line) { stream << line << std::endl; }

// With MOUSECFG_MEASURE_DISPATCH set (the bench asks for it), the UI thread's longest single
// dispatch since the last such line.
void SayLongestDispatch(MessageLoop& loop) {
  const MessageLoop::LongestDispatch longest = loop.TakeLongestDispatch();
  char line[96];
  std::snprintf(line, sizeof line, "mousecfg: longest dispatch %.2f ms (message 0x%04X)", longest.ms,
                longest.message);
  Say(std::cout, line);
}

// The UI script of MOUSECFG_UI_SCRIPT, read and parsed whole; nullopt without one. A script
// that cannot be read or parsed is said and sets failed.
std::optional<UiScript> LoadUiScript(bool pluggable, bool& failed) {
  const auto file = EnvironmentValue("MOUSECFG_UI_SCRIPT");
  if (!file) return std::nullopt;
  const auto text = ReadWholeFile(*file);
  UiScript script =
      text ? ParseUiScript(*text, pluggable) : UiScript{{}, UiScriptError{0, "cannot read the file"}};
  if (script.error) {
    Say(std::cerr, "mousecfg: script " + *file + " line " + std::to_string(script.error->line) + ": " +
                       script.error->reason);
    failed = true;
  }
  return script;
}

// The folder of MOUSECFG_SCREENS as the user meant it (before the current directory changes).
std::optional<fs::path> ScreensFolder() {
  const auto value = EnvironmentValue("MOUSECFG_SCREENS");
  if (!value || value->empty()) return std::nullopt;
  std::error_code ec;
  const fs::path folder = fs::absolute(*value, ec);
  return ec ? fs::path(*value) : folder;
}

// Tells a failed save in a box on the UI thread, whichever thread saved (and on the standard error
// stream, which also hears of a save at the end, when no box can show any more).
SaveFailureListener SaveFailureTeller(MessageLoop& loop, MessageBoxes& boxes,
                                      const WindowHandle& mainHandle) {
  return [&loop, &boxes, &mainHandle](const fs::path& file, const std::string& reason) {
    Say(std::cerr, "mousecfg: " + file.string() + " not saved: " + reason);
    loop.PostTask([&boxes, &mainHandle, file, reason] {
      ShowSaveFailure(boxes, WindowRegistry::Lookup(mainHandle), SaveFailureTexts{}, file, reason);
    });
  };
}

// The tray icon on the user's desktop, only where the windows are drawn there.
std::unique_ptr<StatusNotifierItem> DesktopTrayIcon(MessageLoop& loop, const ProgramFolder& folder,
                                                    const std::string& instanceName) {
  std::string reason;
  std::vector<IconPixmap> icons =
      LoadIconPixmaps(folder.Root() / kMainWindowIconFile, kTrayIconSizes, &reason);
  if (icons.empty()) Say(std::cerr, "mousecfg: the tray icon has no picture (" + reason + ")");
  return std::make_unique<StatusNotifierItem>(loop,
                                              StatusNotifierSetup{instanceName, std::move(icons), {}, {}});
}

void DestroyAllWindows() {
  for (const WindowHandle handle : WindowRegistry::WindowsInZOrder())
    if (CWindowWnd* window = WindowRegistry::Lookup(handle)) window->DestroyWindow();
}

}  // namespace

int RunProgram(int argc, char** argv) {
  BlockTerminationSignals();  // before any thread starts, so every thread inherits the mask
  EnableDebugOutput(EnvironmentValue("MOUSECFG_LOG") == "debug");

  const auto deviceVariable = EnvironmentValue("MOUSECFG_DEVICE");
  const auto uiVariable = EnvironmentValue("MOUSECFG_UI");
  const auto deviceMode = ParseDeviceMode(deviceVariable);
  const auto uiMode = ParseUiMode(uiVariable);
  if (!deviceMode || !uiMode) {
    Say(std::cerr, !deviceMode ? UnknownDeviceModeLine(*deviceVariable) : UnknownUiModeLine(*uiVariable));
    return kExitBadRequest;
  }
  bool scriptFailed = false;
  const bool pluggable = *deviceMode == DeviceMode::kSim || *deviceMode == DeviceMode::kSimReceiver ||
                         *deviceMode == DeviceMode::kSimBoth;
  std::optional<UiScript> script = LoadUiScript(pluggable, scriptFailed);
  const std::optional<fs::path> screensFolder = ScreensFolder();
  if (scriptFailed) return kExitBadRequest;

  const ProgramFolder folder = ProgramFolder::OfExecutable();
  // The files the program writes are the user's, read and written in the user's folder from here
  // on; without a home they stay in the program folder.
  std::optional<UserDataFiles> userFiles;
  if (const auto userFolder = UserDataFolder())
    userFiles.emplace(folder.Root(), *userFolder);
  else
    Say(std::cerr, "mousecfg: no home folder is known; changes are saved in " + folder.Root().string());
  const fs::path description = StartupDescriptionPath(folder);
  const std::string instanceName = ReadInstanceName(description);
  InstanceGuard guard(InstanceGuard::DefaultFolder(), instanceName);
  if (guard.Acquire() == InstanceGuard::State::kOtherInstance) {
    guard.AskToShow();
    Say(std::cout, "mousecfg: already running");
    return 0;
  }

  // The screen is checked before anything is written: a start that cannot show its windows
  // leaves every file as it was.
  MessageLoop loop;
  const bool measureDispatch = EnvironmentValue("MOUSECFG_MEASURE_DISPATCH").has_value();
  loop.MeasureDispatches(measureDispatch);
  UiEffectManager effects;  // no effect library: the toast shows and goes unanimated
  std::unique_ptr<DrawnUi> drawn;
  if (*uiMode == UiMode::kDrawn) {
    std::string reason;
    drawn = DrawnUi::Start(loop, &reason);
    if (!drawn) {
      Say(std::cerr, "mousecfg: no display (" + reason + "); set MOUSECFG_UI=headless");
      return kExitCannotRun;
    }
    drawn->OnFirstPresent([] { Say(std::cout, "mousecfg: first frame"); });
  }

  // The skin and the current directory are settled before the main window exists.
  ResourceRoot resourceRoot(ReadSkinFolder(description));
  CPaintManagerUI::SetInstancePath(folder.Root());
  CPaintManagerUI::SetResourcePath(folder.Root() / resourceRoot.SkinFolder());
  std::error_code ec;
  fs::current_path(folder.Root(), ec);

  ProgramDevices devices(*deviceMode);
  // Drawn, a box whose skin fails falls back to the desktop's own; headless, every box is also
  // printed so that a script can answer it.
  SkinnedMessageBoxes messageBoxes(drawn ? BoxEcho::kNone : BoxEcho::kStderr,
                                   drawn ? DesktopMessageBox(ShowSystemMessageBox) : DesktopMessageBox());
  // The program's own dialog in both modes: headless it is driven by a script like any window.
  SkinFileDialogs fileDialogs(messageBoxes);
  WindowHandle mainHandle = kNoWindow;
  if (userFiles) userFiles->TellFailuresTo(SaveFailureTeller(loop, messageBoxes, mainHandle));
  std::optional<UiScriptRunner> scriptRunner;
  if (script)
    scriptRunner.emplace(
        loop, *EnvironmentValue("MOUSECFG_UI_SCRIPT"), std::move(script->steps),
        [&mainHandle] { PostMessage(mainHandle, WM_CLOSE); }, UiScriptScreen{drawn.get(), screensFolder},
        [&devices](const std::string& device, bool in) {
          return devices.Plug(device == "cable" ? SimPlugDevice::kCable : SimPlugDevice::kReceiver, in);
        },
        [&devices](int dpi) { return devices.SendDpi(dpi); });

  COrvMainWnd window(MainWindowSetup{loop,
                                     folder,
                                     RunningProgramFile(),
                                     resourceRoot,
                                     instanceName,
                                     CommandLineOf(argc, argv),
                                     devices.Hid(),
                                     devices.Notices(),
                                     &devices.Ble(),
                                     SystemClock(),
                                     SystemClock(),
                                     CatalogueArchivePassword(),
                                     fileDialogs,
                                     messageBoxes,
                                     {},
                                     [&scriptRunner, &loop, measureDispatch] {
                                       Say(std::cout, "mousecfg: ready");
                                       if (measureDispatch) SayLongestDispatch(loop);
                                       if (scriptRunner) scriptRunner->Start();
                                     }});
  std::unique_ptr<StatusNotifierItem> trayItem;
  if (drawn) {
    trayItem = DesktopTrayIcon(loop, folder, instanceName);
    window.trayIcon.SetPresenter(trayItem.get());
  }
  mainHandle =
      window.Create(kNoWindow, instanceName, kMainWindowStyle, 0, 0, 0, kMainWindowWidth, kMainWindowHeight);
  if (mainHandle == kNoWindow) {
    Say(std::cerr, "mousecfg: the main window could not be made (its skin MainWnd.xml is missing or broken)");
    window.Shutdown();
    return kExitCannotRun;
  }
  window.CenterWindow();

  guard.Listen([&loop, &window] {
    loop.PostTask([&window] {
      window.ShowOnRequest();
      Say(std::cout, "mousecfg: shown on request");
    });
  });
  TerminationSignalWatcher signals;
  signals.Start([mainHandle](int) { PostMessage(mainHandle, WM_CLOSE); });

  loop.Run();
  if (measureDispatch) SayLongestDispatch(loop);

  loop.Stop();
  window.Shutdown();
  signals.Stop();
  guard.Stop();
  window.trayIcon.SetPresenter(nullptr);
  if (trayItem) trayItem->Stop();
  DestroyAllWindows();
  if (drawn && drawn->DisplayLost()) {
    Say(std::cerr, "mousecfg: the display went away; the program ended");
    return kExitCannotRun;
  }
  return scriptRunner && scriptRunner->Failed() ? kExitBadRequest : 0;
}

}  // namespace mousecfg
