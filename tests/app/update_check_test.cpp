// The update check against a loopback update service, the updater's start, and the main window's
// side: WM_CheckUpdate, and the version window's upgrade button ending the program the ordinary way.
#include "app/update_check.h"

#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/ui_driver.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

using std::chrono_literals::operator""ms;

// Builds the VersionInfo.json text that CheckForUpdate reads. The version is fixed at 1.0, so each
// request path is update_url's path plus product/1.0; for example, a server address ending in
// /check/ with MouseA gives /check/MouseA/1.0.
std::string VersionInfoJson(const std::string& product, const std::string& updateUrl) {
  return R"({"product_name": ")" + product + R"(", "version": "1.0", "update_url": ")" + updateUrl + "\"}";
}

// The services with lowered limits, a recording starter and the given running processes.
struct RecordingServices {
  // Both timeouts drop to 2000 ms so that a case waiting on the loopback server ends within
  // seconds. startProgram records each argv instead of starting anything and reports success, so
  // tests compare started with the expected command lines.
  RecordingServices() {
    services.httpLimits.connectTimeout = 2000ms;
    services.httpLimits.requestTimeout = 2000ms;
    services.startProgram = [this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return true;
    };
    // Returns processes as it stands at call time, so a test may set processes after construction;
    // nullopt means the process list could not be read.
    services.runningProcessNames = [this] { return processes; };
  }
  UpdateServices services;
  // Starts as an empty list, so by default no process is running and LaunchUpdater would start the
  // updater.
  std::optional<std::vector<std::string>> processes = std::vector<std::string>{};
  std::vector<std::vector<std::string>> started;
};

// Each test gets a fresh program folder, a loopback server and recording services; the server
// exists before WriteVersionInfo runs because its Address goes into update_url.
class UpdateCheckTest : public ::testing::Test {
 protected:
  // Creates the AutoUpdate/res/version folder before writing; an ASSERT failing inside this void
  // helper returns only from the helper, not from the test.
  void WriteVersionInfo(const std::string& text) {
    fs::create_directories(program / "AutoUpdate/res/version");
    ASSERT_TRUE(AtomicWriteFile(program / "AutoUpdate/res/version/VersionInfo.json", text));
  }
  // Passes recording.services itself, so changes a test makes to its httpLimits apply to the next
  // check.
  bool Check() { return CheckForUpdate(ProgramFolder(program.path()), recording.services); }

  TempDir program;
  LoopbackHttpServer server;
  RecordingServices recording;
};

// Only status 200 with code 200 and a numeric data.total above zero counts as an update. A 404
// status, an unparsable body, code 404, a string total or a total outside data each give false.
TEST_F(UpdateCheckTest, AnUpdateIsThereOnlyWhenTheServiceCountsNewerPackages) {
  WriteVersionInfo(VersionInfoJson("MouseA", server.Address("/check/")));
  struct Case {
    int status;
    std::string body;
    bool update;
  };
  const Case cases[] = {
      {200, R"({"code": 200, "data": {"total": 0}})", false},
      {200, R"({"code": 200, "data": {"total": 2}})", true},
      {404, R"({"code": 200, "data": {"total": 2}})", false},
      {200, "not json", false},
      {200, R"({"code": 404, "data": {"total": 2}})", false},
      {200, R"({"code": 200, "data": {"total": "2"}})", false},
      {200, R"({"code": 200, "total": 2})", false},
  };
  for (const Case& c : cases) {
    // Each case replaces the answer for the same path, so one server and one version file serve
    // the whole table.
    server.Answer("/check/MouseA/1.0", {c.status, {}, c.body});
    EXPECT_EQ(Check(), c.update) << c.status << " " << c.body;
  }
}

// With no file, unparsable JSON, a missing update_url or a numeric version, the check returns
// false before any request, so PathsAsked is still empty after all four calls.
TEST_F(UpdateCheckTest, WithoutItsVersionFileNothingIsAsked) {
  EXPECT_FALSE(Check());
  for (const std::string& text :
       {std::string("not json"), std::string(R"({"product_name": "A", "version": "1"})"),
        R"({"product_name": "A", "version": 1, "update_url": ")" + server.Address("/") + "\"}"}) {
    WriteVersionInfo(text);
    EXPECT_FALSE(Check()) << text;
  }
  EXPECT_TRUE(server.PathsAsked().empty());
}

// The space in "My Mouse" goes out as %20, and exactly one request is made, to update_url's path
// plus product and version.
TEST_F(UpdateCheckTest, TheProductAndVersionAreEscapedIntoTheAddress) {
  WriteVersionInfo(VersionInfoJson("My Mouse", server.Address("/")));
  server.Answer("/My%20Mouse/1.0", {200, {}, R"({"code": 200, "data": {"total": 1}})"});
  EXPECT_TRUE(Check());
  EXPECT_EQ(server.PathsAsked(), (std::vector<std::string>{"/My%20Mouse/1.0"}));
}

// A 302 from /old/ is followed when its Location is a path on the same server; a file: address or
// another host is not followed, and the check gives false.
TEST_F(UpdateCheckTest, RedirectsAreFollowedOnlyWithinTheAllowedAddresses) {
  const std::string newer = R"({"code": 200, "data": {"total": 1}})";
  server.Answer("/moved/MouseA/1.0", {200, {}, newer});
  struct Case {
    std::string location;
    bool update;
  };
  const Case cases[] = {
      {"/moved/MouseA/1.0", true},
      {"file:///etc/passwd", false},
      {"http://example.org/moved/MouseA/1.0", false},
  };
  WriteVersionInfo(VersionInfoJson("MouseA", server.Address("/old/")));
  for (const Case& c : cases) {
    // Each pass changes only the redirect's Location; /moved/ keeps answering total 1, so only the
    // same-server redirect reaches it.
    server.Answer("/old/MouseA/1.0", {302, {{"Location", c.location}}, ""});
    EXPECT_EQ(Check(), c.update) << c.location;
  }
}

// The padding alone is 64 bytes, so the reply exceeds the 64-byte cap and the check fails. Then a
// small reply delayed 5000 ms outlasts the 300 ms request timeout.
TEST_F(UpdateCheckTest, AnOversizedReplyOrASilentServiceMeansNoUpdate) {
  WriteVersionInfo(VersionInfoJson("MouseA", server.Address("/")));
  recording.services.httpLimits.maxBodyBytes = 64;
  server.Answer("/MouseA/1.0",
                {200, {}, R"({"code": 200, "data": {"total": 1}, "pad": ")" + std::string(64, ' ') + "\"}"});
  EXPECT_FALSE(Check());
  // The byte cap stays at 64, but the second body is short, so only the timeout can make this
  // check fail.
  recording.services.httpLimits.requestTimeout = 300ms;
  server.Answer("/MouseA/1.0", {200, {}, R"({"code": 200, "data": {"total": 1}})", 5000ms});
  EXPECT_FALSE(Check());
}

// The updater is AutoUpdate/AutoUpdate.exe under the program folder, started as a one-element
// argv. It is skipped when a process of exactly that name runs; a lowercase name, an empty list or
// an unreadable list (nullopt) each start it.
TEST(LaunchUpdaterTest, StartsTheUpdaterUnlessOneRunsByItsExactName) {
  TempDir program;
  const std::vector<std::string> updater = {(program.path() / "AutoUpdate/AutoUpdate.exe").string()};
  struct Case {
    std::optional<std::vector<std::string>> processes;
    bool starts;
  };
  const Case cases[] = {
      {std::vector<std::string>{"bash", "AutoUpdate.exe"}, false},
      {std::vector<std::string>{"autoupdate.exe"}, true},
      {std::vector<std::string>{}, true},
      {std::nullopt, true},  // the processes could not be listed
  };
  for (const Case& c : cases) {
    // A fresh RecordingServices on each pass keeps started from carrying over between cases.
    RecordingServices recording;
    recording.processes = c.processes;
    LaunchUpdater(ProgramFolder(program.path()), recording.services);
    EXPECT_EQ(recording.started, c.starts ? std::vector<std::vector<std::string>>{updater}
                                          : std::vector<std::vector<std::string>>{});
  }
}

// Main window tests whose window receives recording.services as its update services; server and
// recording are members, so they exist before StartWithServices builds the window.
class MainWindowUpdateTest : public MainWindowTest {
 protected:
  void StartWithServices() {
    // Takes the bench's usual setup for boxes and swaps in the recording services before the
    // window is constructed.
    window = std::make_unique<COrvMainWnd>([this] {
      MainWindowSetup setup = MainWindowBench::Setup(boxes);
      setup.updateServices = recording.services;
      return setup;
    }());
    Create(*window);
  }
  void WriteVersionInfo() {
    fs::create_directories(Program() / "AutoUpdate/res/version");
    ASSERT_TRUE(AtomicWriteFile(Program() / "AutoUpdate/res/version/VersionInfo.json",
                                VersionInfoJson("MouseA", server.Address("/check/"))));
  }
  // The started list expected after one updater start: a single argv holding AutoUpdate.exe's
  // path.
  std::vector<std::vector<std::string>> UpdaterStarts() const {
    return {{(Program() / "AutoUpdate/AutoUpdate.exe").string()}};
  }

  LoopbackHttpServer server;
  RecordingServices recording;
};

// wParam 0 asks the service and starts the updater only when there is a newer package; wParam 1
// starts it without asking. After the first two messages the server has therefore seen exactly one
// request.
TEST_F(MainWindowUpdateTest, CheckUpdateStartsTheUpdaterAtOnceOrWhenTheServiceHasANewerPackage) {
  WriteVersionInfo();
  StartWithServices();
  server.Answer("/check/MouseA/1.0", {200, {}, R"({"code": 200, "data": {"total": 0}})"});
  window->SendMessage(WM_CheckUpdate, 0);
  EXPECT_TRUE(recording.started.empty());
  window->SendMessage(WM_CheckUpdate, 1);
  EXPECT_EQ(recording.started, UpdaterStarts());
  EXPECT_EQ(server.PathsAsked().size(), 1u);  // wParam 1 asks nothing

  // Clears the first start so the next comparison sees only the start caused by total 1.
  recording.started.clear();
  server.Answer("/check/MouseA/1.0", {200, {}, R"({"code": 200, "data": {"total": 1}})"});
  window->SendMessage(WM_CheckUpdate, 0);
  EXPECT_EQ(recording.started, UpdaterStarts());
}

// Clicking modal_popwnd_btn opens the SoftVersion window, and its btn_StartUpdata starts
// Upgrade.exe from the program folder. Afterwards the loop is asked to quit, the main window still
// exists, the version window is gone and the in-memory DPI change is found on disk.
TEST_F(MainWindowUpdateTest, TheVersionWindowsUpgradeEndsTheProgramSaved) {
  PlugCable();
  StartWithServices();
  ASSERT_TRUE(Settle());
  // Upgrade.exe only needs to exist, because the recording starter never runs it.
  ASSERT_TRUE(AtomicWriteFile(Program() / "Upgrade.exe", "#!/bin/sh\n"));
  const fs::path config = DeviceFolder() / "Config/MouseConfig.json";
  ASSERT_TRUE(AtomicWriteFile(config, "{}\n"));
  // Changed in memory after start-up, so reading 5 back from MouseConfig.json shows that the
  // ending path saved the record.
  Record().dpiProfiles[0].cruseldpi = 5;

  UiDriver ui(loop);
  // The handler is registered before the click that opens the version window, and it clicks that
  // window's upgrade button.
  ui.OnModal([&](WindowImplBase& version) {
    EXPECT_EQ(version.GetWindowClassName(), "SoftVersion");
    EXPECT_TRUE(ui.Click(version, "btn_StartUpdata"));
  });
  ASSERT_TRUE(ui.Click(*window, "modal_popwnd_btn"));
  EXPECT_EQ(recording.started,
            (std::vector<std::vector<std::string>>{{(Program() / "Upgrade.exe").string()}}));
  EXPECT_TRUE(loop.QuitRequested());
  EXPECT_TRUE(window->IsWindow());
  EXPECT_TRUE(WindowRegistry::FindWindow("SoftVersion", std::nullopt) == kNoWindow);
  MouseConfigRecord saved;
  saved.Load(DeviceFolder());
  EXPECT_EQ(saved.dpiProfiles[0].cruseldpi, 5);
}

}  // namespace
}  // namespace mousecfg
