// The version window: its version line before and after the version file's download, in the
// language's texts; the upgrade start that ends the program through its owner; the online
// question; the manual opened only as a web address or a file of the program; closing it.
#include "ui/version/soft_version.h"

#include <gtest/gtest.h>

#include "platform/dialogs/fake_dialogs.h"
#include "platform/dui/dui_test_support.h"
#include "platform/dui/ui_driver.h"
#include "platform/ini/ini.h"
#include "platform/time/clock.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

using std::chrono_literals::operator""ms;
using testing::TestWindow;

// Every control the window acts on, all visible, so that each can be clicked.
constexpr const char* kSkin = R"(<Window size="420,200"><VerticalLayout>
    <HorizontalLayout height="30"><Button name="closebtn"/><Button name="btn_TempBtn"/></HorizontalLayout>
    <Label name="lab_IndexVersion" height="40"/>
    <HorizontalLayout height="30"><Button name="btn_IndexVersion"/><Button name="btn_OpenPdf" text="Manual"/>
      <Button name="btn_Online"/></HorizontalLayout>
    <HorizontalLayout height="30"><Button name="btn_DownVersion"/><Button name="btn_StartUpdata"/></HorizontalLayout>
    </VerticalLayout></Window>)";

// The table follows the Linux /proc/net/route layout; this single row has an all-zero destination
// and mask, which marks it as a default route.
constexpr const char* kDefaultRoute =
    "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// The only row here has a non-zero destination and mask, so the table has no default route.
constexpr const char* kLocalRouteOnly =
    "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n"
    "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";

// The texts come from the English language file in the source tree, so the test follows that
// file's wording.
LanguageTexts EnglishTexts(std::string_view section) {
  return IniReadSection(fs::path(MOUSECFG_SOURCE_RES) / "Language/lan_en.ini", section);
}

class SoftVersionTest : public ::testing::Test {
 protected:
  SoftVersionTest() {
    fs::create_directories(program);
    skins.Write("SoftVersion.xml", kSkin);
    skins.Write("main.xml", R"(<Window size="900,700"><VerticalLayout/></Window>)");
    owner.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
    // The owner handles only WM_CLOSE and counts it; the upgrade test expects exactly one.
    owner.onMessage = [this](UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
      handled = message == WM_CLOSE;
      if (handled) ++ownerCloses;
      return 0;
    };
    // Short limits keep the failing downloads from holding up a test.
    services.httpLimits.connectTimeout = 2000ms;
    services.httpLimits.requestTimeout = 2000ms;
    // Starts are only recorded, never run; startSucceeds decides what the window is told.
    services.startProgram = [this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return startSucceeds;
    };
    // Both routing tables live inside the program folder; the IPv6 one is never written, so only
    // the first can show a route.
    services.routingTables = {program / "route", program / "ipv6_route"};
  }
  ~SoftVersionTest() override {
    // A window still open at the end of a test is destroyed here.
    if (SoftVersion* left = window.get()) left->DestroyWindow();
  }

  SoftVersion& Open(SoftVersionTexts texts = {}) {
    window = WindowRef<SoftVersion>(SoftVersion::Open(
        owner, {ProgramFolder(program), services, boxes, std::move(texts), installerAddress}));
    EXPECT_TRUE(window);
    return *window.get();
  }
  void Click(const char* name) { EXPECT_TRUE(ui.Click(*window.get(), name)) << name; }
  std::string VersionLine() { return window->GetPaintManager().FindControl("lab_IndexVersion")->GetText(); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& shown : boxes.shown) texts.push_back(shown.text);
    return texts;
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((program / relative).parent_path());
    ASSERT_TRUE(AtomicWriteFile(program / relative, text));
  }
  // Serves the newest version and writes a local file whose address points at that route, so a
  // download then fetches this server's file.
  void ServeVersions(const std::string& current, const std::string& newest) {
    server.Answer("/v/SeverVersion.json",
                  {200, {}, R"({"SeverVersion": {"MaxVersion": ")" + newest + "\"}}"});
    Write("Version/LocalVersion.json", R"({"LocalVersion": {"CurVersion": ")" + current +
                                           R"(", "SeverCenterURL": ")" +
                                           server.Address("/v/SeverVersion.json") + "\"}}");
  }

  TempDir dir;
  fs::path program = dir.path() / "program";  // a folder with a file beside it
  ManualClock clock;
  MessageLoop loop{clock};
  testing::SkinFolder skins;
  UiDriver ui{loop};
  TestWindow owner{"Main", "main.xml"};
  int ownerCloses = 0;
  LoopbackHttpServer server;
  FakeMessageBoxes boxes;
  UpdateServices services;
  std::vector<std::vector<std::string>> started;
  bool startSucceeds = true;
  // Left empty unless a test sets a download address for the installer.
  std::string installerAddress;
  WindowRef<SoftVersion> window;
};

TEST_F(SoftVersionTest, ShowsTheVersionsOnceTheServersFileIsDownloaded) {
  SoftVersion& shown = Open();
  EXPECT_EQ(shown.GetTitle(), "透明窗口演示");
  EXPECT_EQ(shown.GetOwner(), owner.GetHWND());
  EXPECT_EQ(shown.GetExStyle(), WS_EX_TOOLWINDOW);
  EXPECT_EQ(shown.GetWindowRect().Width(), 420);  // the skin's size
  // Nothing has been downloaded yet, so asking for the versions shows one system box and a line
  // with 0 in both places.
  Click("btn_IndexVersion");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, FakeMessageBoxes::Shown::Kind::System);
  EXPECT_EQ(boxes.shown[0].title, "提示框");
  EXPECT_EQ(boxes.shown[0].text, "文件不存在");
  EXPECT_EQ(VersionLine(), "当前版本0，最新版本：0");

  ServeVersions("1.2.0", "1.3.0");
  Click("btn_DownVersion");
  Click("btn_IndexVersion");
  // The file now exists, so no second box appears.
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(VersionLine(), "当前版本1.2.0，最新版本：1.3.0");
  // The downloaded file is saved beside the program under the server file's name, byte for byte.
  EXPECT_EQ(ReadWholeFile(program / "SeverVersion.json"), R"({"SeverVersion": {"MaxVersion": "1.3.0"}})");
}

TEST_F(SoftVersionTest, SpeaksTheLanguageFilesTexts) {
  // The language's OthersUI section supplies the box and line texts, and the box title comes from
  // the extra Notice entry.
  Open(SoftVersionTexts::From(EnglishTexts("OthersUI"), {{"Notice", "Notice"}}));
  Click("btn_IndexVersion");
  ServeVersions("1.2.0", "1.3.0");
  Click("btn_DownVersion");
  Click("btn_IndexVersion");
  // Only the first click, made before the download, showed a box.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"File not found"}));
  EXPECT_EQ(boxes.shown[0].title, "Notice");
  EXPECT_EQ(VersionLine(), "Installed version 1.2.0, newest version: 1.3.0");
}

TEST_F(SoftVersionTest, ARefusedOrFailedDownloadKeepsTheEarlierVersionFile) {
  Write("SeverVersion.json", R"({"SeverVersion": {"MaxVersion": "1.1.0"}})");
  const std::string plainHttp =
      R"({"LocalVersion": {"CurVersion": "1.0", "SeverCenterURL": "http://example.org/v"}})";
  const std::string missing =
      R"({"LocalVersion": {"CurVersion": "1.0", "SeverCenterURL": ")" + server.Address("/none") + "\"}}";
  Open();
  // Three failing cases: a plain http address, an address the server does not know, and a file
  // with no LocalVersion at all.
  for (const std::string& local : {plainHttp, missing, std::string("{}")}) {
    Write("Version/LocalVersion.json", local);
    Click("btn_DownVersion");
    Click("btn_IndexVersion");
    EXPECT_EQ(VersionLine(), "当前版本1.0，最新版本：1.1.0") << local;
  }
  // A failed or refused download shows no box.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SoftVersionTest, ANumericInstalledVersionIsNotShown) {
  Write("Version/LocalVersion.json",
        R"({"LocalVersion": {"CurVersion": 12, "SeverCenterURL": "https://x/y"}})");
  Write("SeverVersion.json", R"({"SeverVersion": {"MaxVersion": "1.3.0"}})");
  Open();
  Click("btn_DownVersion");  // the address after the number is not read either: nothing is asked
  Click("btn_IndexVersion");
  EXPECT_EQ(VersionLine(), "当前版本0，最新版本：1.3.0");
  // Reading stops at the numeric version, so the address is left at its default of 0.
  EXPECT_EQ(window->Versions().serverAddress, "0");
}

TEST_F(SoftVersionTest, TheUpgradeStartsFromTheProgramFolderAndClosesTheOwner) {
  Open();
  Click("btn_StartUpdata");
  // A missing Upgrade.exe is reported in a box and nothing is started.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"找不到 Upgrade.exe"}));
  EXPECT_TRUE(started.empty());

  Write("Upgrade.exe", "#!/bin/sh\n");
  startSucceeds = false;
  Click("btn_StartUpdata");
  // A failed start adds a second box and leaves the owner open.
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(ownerCloses, 0);

  startSucceeds = true;
  Click("btn_StartUpdata");
  // The failed attempt counts as a start too, so two are recorded.
  ASSERT_EQ(started.size(), 2u);
  // The upgrader is started by its full path with no arguments.
  EXPECT_EQ(started.back(), (std::vector<std::string>{(program / "Upgrade.exe").string()}));
  // A successful start closes the owner exactly once, and no further box appears.
  EXPECT_EQ(ownerCloses, 1);
  EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(SoftVersionTest, OnlineWhenARoutingTableHasADefaultRouteOrNoneCanBeRead) {
  struct Case {
    const char* route;  // nullptr: no table at all
    const char* said;
  };
  // With no readable table at all, the window answers online rather than offline.
  const Case cases[] = {{kDefaultRoute, "有网"}, {kLocalRouteOnly, "无网"}, {nullptr, "有网"}};
  Open();
  for (const Case& c : cases) {
    // The table is removed before each case so that the nullptr case really has none.
    fs::remove(program / "route");
    if (c.route) Write("route", c.route);
    Click("btn_Online");
    EXPECT_EQ(boxes.shown.back().text, c.said) << (c.route ? c.route : "unreadable");
  }
}

TEST_F(SoftVersionTest, TheManualOpensOnlyAsAWebAddressOrAFileOfTheProgram) {
  Write("doc/m.pdf", "%PDF");
  // This copy sits beside the program folder, so reaching it with a relative path has to leave the
  // folder.
  Write("../m.pdf", "%PDF");
  struct Case {
    std::string text;
    std::vector<std::vector<std::string>> started;
  };
  // Only the web address and the relative path to a file inside the program are opened. Plain
  // text, a path leaving the folder, a folder, an absolute path and a file address open nothing.
  const Case cases[] = {
      {"https://example.org/m.pdf", {{"xdg-open", "https://example.org/m.pdf"}}},
      {"doc/m.pdf", {{"xdg-open", (fs::canonical(program) / "doc/m.pdf").string()}}},
      {"Manual", {}},
      {"../m.pdf", {}},
      {"doc", {}},
      {"/etc/passwd", {}},
      {"file:///etc/passwd", {}},
  };
  Open();
  for (const Case& c : cases) {
    started.clear();
    window->GetPaintManager().FindControl("btn_OpenPdf")->SetText(c.text);
    Click("btn_OpenPdf");
    EXPECT_EQ(started, c.started) << c.text;
  }
}

TEST_F(SoftVersionTest, TheInstallerIsDownloadedIntoItsOwnFolderAndNeverRun) {
  server.Answer("/files/Kelvane.exe", {200, {}, std::string(1536, 'k')});
  installerAddress = server.Address("/files/Kelvane.exe");
  Open();
  Click("btn_TempBtn");
  // The download lands in the program folder's 123 subfolder under the address's file name, with
  // all 1536 bytes.
  EXPECT_EQ(ReadWholeFile(program / "123/Kelvane.exe"), std::string(1536, 'k'));
  EXPECT_TRUE(started.empty());
}

TEST_F(SoftVersionTest, TheCloseButtonEndsTheModalLoopWithNothing) {
  Open();
  // The click runs once the modal loop has shown the window.
  ui.OnModal([this](WindowImplBase& shown) { EXPECT_TRUE(ui.Click(shown, "closebtn")); });
  EXPECT_EQ(window->ShowModal(), 0u);
  // Ending the modal loop also destroys the window, so the reference is empty afterwards.
  EXPECT_FALSE(window);
}

}  // namespace
}  // namespace mousecfg
