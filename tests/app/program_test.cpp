// The real program with the simulated mouse, beside a fresh copy of the built resource tree,
// headless or drawn on a virtual display: the ready line, a second start, the ways it ends, UI
// scripts and their pictures, and a start without a display. What it saves goes to the user's
// folder ($XDG_CONFIG_HOME/mousecfg).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "program_process.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

// The device's settings path, relative to both the program folder and the user's config folder.
constexpr const char* kConfigFile = "res/MouseVanta/MouseA/Config/MouseConfig.json";

class ProgramTest : public ::testing::Test {
 protected:
  // Each test runs a copy of the built program beside a copy of the resource tree in a temp dir,
  // so saves and edits never touch the build. The runtime folder is created too, for the runs that
  // point XDG_RUNTIME_DIR at it.
  ProgramTest() {
    fs::copy_file(MOUSECFG_PROGRAM, Program());
    fs::copy(MOUSECFG_BUILT_RES, dir.path() / "res", fs::copy_options::recursive);
    fs::create_directories(Runtime());
  }

  std::string Program() const { return (dir.path() / "mousecfg").string(); }
  fs::path Runtime() const { return dir.path() / "runtime"; }
  // The device's settings as shipped beside the program, and the user's copy the program saves.
  fs::path ConfigFile() const { return dir.path() / kConfigFile; }
  fs::path UserConfigFile() const { return dir.path() / "config/mousecfg" / kConfigFile; }
  // Every run is pinned to the simulated mouse, headless, with no script, no log, and folders
  // inside the temp dir. Entries in more replace any of these, and a nullopt value removes the
  // variable.
  ProgramProcess::Environment Env(ProgramProcess::Environment more = {}) const {
    ProgramProcess::Environment env{{"MOUSECFG_DEVICE", "sim"},
                                    {"MOUSECFG_UI", "headless"},
                                    {"MOUSECFG_UI_SCRIPT", std::nullopt},
                                    {"MOUSECFG_LOG", std::nullopt},
                                    {"XDG_RUNTIME_DIR", Runtime().string()},
                                    {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                                    {"TMPDIR", dir.path().string()}};
    for (auto& [name, value] : more) env[name] = value;
    return env;
  }
  // The drawn program on a virtual display of its own; a run in which the virtual display failed
  // (to start: parallel tests may pick the same free display number, or to clean up) is tried
  // again.
  std::unique_ptr<ProgramProcess> RunDrawn(ProgramProcess::Environment env) const {
    // MOUSECFG_UI is removed so the program draws, and xvfb-run's -a option picks a free display
    // number.
    env["MOUSECFG_UI"] = std::nullopt;
    std::unique_ptr<ProgramProcess> program;
    for (int attempt = 0; attempt < 3; ++attempt) {
      program = std::make_unique<ProgramProcess>(MOUSECFG_XVFB_RUN, Env(env),
                                                 std::vector<std::string>{"-a", Program()});
      // Each attempt is waited to its end before its error stream is checked. A caller's later
      // Wait then returns the status already stored.
      program->Wait();
      // A run whose error stream lacks xvfb-run's own error prefix is kept. After three failed
      // attempts, the last one is returned.
      if (program->Err().find("xvfb-run: error") == std::string::npos) break;
    }
    return program;
  }
  std::string Script(const std::string& text) const {
    const fs::path file = dir.path() / "script.txt";
    // The script always goes to the same file, so each call replaces the script written before.
    std::ofstream(file) << text;
    return file.string();
  }

  TempDir dir;
};

TEST_F(ProgramTest, ASecondStartShowsTheFirstAndEachSignalEndsItSavingTheConfiguration) {
  struct Case {
    int signal;
    bool runtimeFolder;
  };
  // SIGTERM runs with the runtime folder set, and SIGINT runs with XDG_RUNTIME_DIR removed.
  // Without it, the program keeps its per-user entry as mousecfg-<uid> under TMPDIR, the temp dir,
  // which the check after the loop finds.
  for (const Case& c : {Case{SIGTERM, true}, Case{SIGINT, false}}) {
    SCOPED_TRACE(c.signal);
    // The user's copy is removed, so any file read after the end can only come from this case's
    // save.
    fs::remove(UserConfigFile());
    const auto original = ReadWholeFile(ConfigFile());
    ASSERT_TRUE(original);
    // The shipped file is rewritten on one line. A saved file starting with an indented object
    // shows the program wrote it, and parsing both shows the content stayed the same.
    ASSERT_TRUE(AtomicWriteFile(ConfigFile(), nlohmann::json::parse(*original).dump() + "\n"));  // one line
    const auto env = c.runtimeFolder ? Env() : Env({{"XDG_RUNTIME_DIR", std::nullopt}});

    ProgramProcess first(Program(), env);
    ASSERT_TRUE(first.WaitForLine("mousecfg: ready")) << first.Err();
    ProgramProcess second(Program(), env);
    // The second start exits with 0 and says it is already running, and the first reports that it
    // was shown on request.
    EXPECT_EQ(second.Wait(), 0) << second.Err();
    EXPECT_EQ(second.Out(), "mousecfg: already running\n");
    EXPECT_TRUE(first.WaitForLine("mousecfg: shown on request")) << first.Err();

    first.Signal(c.signal);
    // Either signal ends the first run with status 0, after its save.
    EXPECT_EQ(first.Wait(), 0) << first.Err();
    const auto saved = ReadWholeFile(UserConfigFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rfind("{\n    \"mouseconfig\": {\n", 0), 0u) << saved->substr(0, 80);
    EXPECT_EQ(nlohmann::json::parse(*saved), nlohmann::json::parse(*original));
  }
  EXPECT_TRUE(fs::exists(dir.path() / ("mousecfg-" + std::to_string(::getuid()))));
}

TEST_F(ProgramTest, AScriptClicksThroughTheMainWindowAndQuits) {
  ProgramProcess program(Program(),
                         Env({{"MOUSECFG_UI_SCRIPT", Script("click btn_Mac\nwait 10\nclick btn_Null\n"
                                                            "shot main\nquit\n")}}));
  EXPECT_EQ(program.Wait(), 0) << program.Err();
  EXPECT_EQ(program.Out(), "mousecfg: ready\n");
  // A shot is skipped, not failed, when headless, so the script still quits with 0.
  EXPECT_NE(program.Err().find("mousecfg: shot main skipped: headless\n"), std::string::npos)
      << program.Err();
}

TEST_F(ProgramTest, AScriptSelectsAKeyOfTheMousePageOnTheSimulatedMouse) {
  ProgramProcess program(Program(), Env({{"MOUSECFG_UI_SCRIPT", Script("click btn_MouseKey_Mark3\nquit\n")},
                                         {"MOUSECFG_LOG", "debug"}}));
  EXPECT_EQ(program.Wait(), 0) << program.Err();
  EXPECT_EQ(program.Out(), "mousecfg: ready\n");
  EXPECT_NE(program.Err().find("key 3 selected"), std::string::npos) << program.Err();
  EXPECT_EQ(program.Err().find("mousecfg: box:"), std::string::npos) << "every layout is read";
}

TEST_F(ProgramTest, AScriptResetsTheSimulatedMouseThroughTheMoreMenu) {
  const std::string relative = "res/MouseVanta/MouseA/Config/DeviceFeature.ini";
  const fs::path shipped = dir.path() / relative;
  const fs::path description = dir.path() / "config/mousecfg" / relative;  // the user's copy
  const fs::path log = dir.path() / "sim.log";
  // Stamps 1 to 4 are written to the shipped file. After the reset, each stamp in the user's copy
  // must differ from those and must not be zero.
  for (int n = 0; n < 4; ++n)
    ASSERT_TRUE(IniWriteInt(shipped, "RANDOM", "Profile" + std::to_string(n), n + 1));
  const std::string script = std::string(MOUSECFG_TEST_FIXTURES) + "/mouse_page/reset.ui";
  ProgramProcess program(Program(),
                         Env({{"MOUSECFG_UI_SCRIPT", script}, {"MOUSECFG_SIM_LOG", log.string()}}));
  EXPECT_EQ(program.Wait(), 0) << program.Err();
  for (int n = 0; n < 4; ++n) {
    const int stamp = IniReadInt(description, "RANDOM", "Profile" + std::to_string(n));
    EXPECT_NE(stamp, n + 1) << n;
    EXPECT_NE(stamp, 0) << n;
  }
  // The whole profile: selected, then keys (command 4), DPI table (6) and lighting (9) set; last
  // the new stamps (command 2, sub-kind 1), profile 0's first. A line: "06 00 00 <command> <n>
  // <sub-kind> 00 00 <length> <data>...".
  // The start-up synchronisation comes first; what the reset wrote follows its profile load's
  // status read (command 0x81), the last one in the log.
  std::vector<std::string> lines;
  for (const std::string& line : SplitString(ReadWholeFile(log).value_or(""), "\n")) {
    // A line with 81 at offset 9 is a status read. Clearing the list at each one keeps only what
    // follows the last.
    if (line.size() >= 11 && line.substr(9, 2) == "81") lines.clear();
    if (!line.empty()) lines.push_back(line);
  }
  // Counts the lines with the given command at offset 9 and, when subKind is not empty, that
  // sub-kind at offset 15.
  const auto sets = [&](std::string_view command, std::string_view subKind = "") {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.substr(9, 2) == command && (subKind.empty() || line.substr(15, 2) == subKind);
    });
  };
  EXPECT_EQ(sets("02", "02"), 1);
  EXPECT_GT(sets("04"), 0);
  EXPECT_EQ(sets("06"), 1);
  EXPECT_GT(sets("09"), 0);
  ASSERT_FALSE(lines.empty());
  const int stamp = IniReadInt(description, "RANDOM", "Profile0");
  char stampBytes[6];
  // The stamp's high and low bytes in lower-case hex, as the log writes them: a stamp of 0x1234
  // gives "12 34". The six-byte buffer holds those five characters and the terminator.
  std::snprintf(stampBytes, sizeof stampBytes, "%02x %02x", stamp >> 8, stamp & 0xFF);
  EXPECT_EQ(lines.back().substr(9, 2), "02");
  EXPECT_EQ(lines.back().substr(15, 2), "01");
  // Offset 27 is the first data byte, after nine fields of three characters each.
  EXPECT_EQ(lines.back().substr(27, 5), stampBytes) << lines.back();
}

TEST_F(ProgramTest, AScriptFaultIsSaidWithItsLineAndEndsWithTwo) {
  struct Case {
    const char* script;
    const char* line;
    bool ready;
  };
  // An unknown command or key is found before the ready line is printed. A missing control is
  // found only while the script runs, after the ready line.
  for (const Case& c : {
           Case{"wait 5\nfrobnicate\n", "line 2: unknown command \"frobnicate\"", false},
           Case{"key Enter\n", "line 1: unknown key \"Enter\" (Return, Escape, Tab, Space or BackSpace)",
                false},
           Case{"click btn_Null\nclick btn_Nowhere\nquit\n", "line 2: no control \"btn_Nowhere\"", true},
       }) {
    SCOPED_TRACE(c.script);
    const std::string file = Script(c.script);
    ProgramProcess program(Program(), Env({{"MOUSECFG_UI_SCRIPT", file}}));
    // Every script fault ends the program with status 2.
    EXPECT_EQ(program.Wait(), 2) << program.Err();
    EXPECT_NE(program.Err().find("mousecfg: script " + file + " " + c.line + "\n"), std::string::npos)
        << program.Err();
    EXPECT_EQ(program.Out(), c.ready ? "mousecfg: ready\n" : "");
  }
}

TEST_F(ProgramTest, AScriptPlugsTheSimulatedMiceInAndOut) {
  struct Case {
    const char* device;
    const char* script;
    int status;
    std::vector<std::string> said;  // what the program says on stderr
  };
  for (const Case& c : {
           Case{"sim", "unplug cable\nwait 2000\nquit\n", 0, {"Bluetooth connection asked for"}},
           Case{"sim-receiver",
                "plug cable\nplug cable\nwait 2000\nunplug receiver\nunplug receiver\nquit\n",
                0,
                {"mousecfg: cable already plugged in\n", "mousecfg: receiver already out\n"}},
           Case{"sim-ble", "plug cable\nquit\n", 2, {"line 1: unknown command \"plug\"\n"}},
           Case{"sim",
                "dpi 1600\nunplug cable\ndpi 1600\nwait 500\nquit\n",
                0,
                {"mousecfg: dpi 1600: no mouse plugged in\n"}},
       }) {
    SCOPED_TRACE(c.device);
    const std::string file = Script(c.script);
    ProgramProcess program(
        Program(),
        Env({{"MOUSECFG_DEVICE", c.device}, {"MOUSECFG_UI_SCRIPT", file}, {"MOUSECFG_LOG", "debug"}}));
    EXPECT_EQ(program.Wait(), c.status) << program.Err();
    for (const std::string& said : c.said) EXPECT_NE(program.Err().find(said), std::string::npos) << said;
  }
}

TEST_F(ProgramTest, TheErrorStreamHoldsTheProgramsOwnLinesAndTheDebugLinesOnlyWhenAskedFor) {
  const std::string script = Script("unplug cable\nwait 1000\nquit\n");
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "MOUSECFG_LOG=debug" : "MOUSECFG_LOG unset");
    ProgramProcess program(
        Program(), Env({{"MOUSECFG_UI_SCRIPT", script},
                        {"MOUSECFG_LOG", debug ? std::optional<std::string>("debug") : std::nullopt}}));
    EXPECT_EQ(program.Wait(), 0) << program.Err();
    int foreign = 0;
    for (const std::string& line : SplitString(program.Err(), "\n"))
      foreign += !line.empty() && !line.starts_with("mousecfg: ");
    EXPECT_EQ(foreign > 0, debug) << program.Err();
    // The device-state box's text appears on the error stream in both runs.
    EXPECT_NE(program.Err().find("mousecfg: box: Note: No mouse found."), std::string::npos)
        << "the device-state box, " << program.Err();
  }
}

// Width and height of a PNG file; {0, 0} when it is none.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file) {
  const auto bytes = ReadWholeFile(file);
  // Checks the eight-byte PNG signature and an IHDR chunk type at offset 12. That chunk's width
  // and height are the big-endian words at offsets 16 and 20.
  if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes->compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto at = [&](size_t i) {
    std::uint32_t v = 0;
    // Reads the bytes in big-endian order: 00 00 03 de gives 3 * 256 + 222 = 990.
    for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<std::uint8_t>((*bytes)[i + k]);
    return v;
  };
  return {at(16), at(20)};
}

TEST_F(ProgramTest, DrawnAScriptPicturesTheMainWindowAndClicksThroughIt) {
#ifndef MOUSECFG_XVFB_RUN
  GTEST_SKIP() << "xvfb-run is not installed: no virtual display for the drawn program";
#else
  const fs::path screens = dir.path() / "screens";
  fs::create_directories(screens);
  struct Case {
    std::string script;
    std::optional<std::string> screens;
    int status;
    std::string error;  // the script's fault said on the error stream; empty: none
  };
  for (const Case& c : {
           // The first case takes a picture after a 3000 ms wait. Without MOUSECFG_SCREENS, or
           // with a folder that does not exist, the shot fails the script with 2.
           Case{"wait 3000\nshot main\nclick btn_Null\nquit\n", screens.string(), 0, ""},
           Case{"shot main\n", std::nullopt, 2,
                "line 1: shot needs MOUSECFG_SCREENS, the folder for its picture"},
           Case{"shot main\n", (screens / "missing").string(), 2,
                "line 1: shot main: cannot write " + (screens / "missing/main.png").string() + ": "},
       }) {
    SCOPED_TRACE(c.screens.value_or("unset"));
    // Any old picture is removed, so a passing size check can only come from this run.
    fs::remove(screens / "main.png");
    const std::string file = Script(c.script);
    auto program = RunDrawn({{"MOUSECFG_UI_SCRIPT", file}, {"MOUSECFG_SCREENS", c.screens}});
    EXPECT_EQ(program->Wait(), c.status) << program->Err();
    // The ready line appears even in the failing cases, since a shot fails only while the script
    // runs.
    EXPECT_TRUE(program->WaitForLine("mousecfg: ready")) << program->Out();
    if (c.status == 0) {
      EXPECT_TRUE(program->WaitForLine("mousecfg: first frame")) << program->Out();
      EXPECT_EQ(PngSize(screens / "main.png"), (std::pair<std::uint32_t, std::uint32_t>{990, 690}));
      EXPECT_EQ(program->Err().find("mousecfg: script"), std::string::npos) << program->Err();
    } else {
      EXPECT_NE(program->Err().find("mousecfg: script " + file + " " + c.error), std::string::npos)
          << program->Err();
    }
  }
#endif
}

TEST_F(ProgramTest, WhenItsDisplayGoesAwayTheDrawnProgramEndsInOrderSavingTheConfiguration) {
#ifndef MOUSECFG_XVFB
  GTEST_SKIP() << "Xvfb is not installed: no virtual display for the drawn program";
#else
  // -displayfd 1 makes Xvfb write the display number it chose to its standard output, which is
  // read below as the first line.
  ProgramProcess server(MOUSECFG_XVFB, {},
                        {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  const auto display = server.WaitForFirstLine();
  ASSERT_TRUE(display) << server.Err();
  const auto original = ReadWholeFile(ConfigFile());
  ASSERT_TRUE(original);
  const std::string oneLine = nlohmann::json::parse(*original).dump() + "\n";  // a save indents it
  ASSERT_TRUE(AtomicWriteFile(ConfigFile(), oneLine));

  ProgramProcess program(Program(), Env({{"MOUSECFG_UI", std::nullopt}, {"DISPLAY", ":" + *display}}));
  ASSERT_TRUE(program.WaitForLine("mousecfg: ready")) << program.Err();
  // Ending the display server takes the display away from the running program.
  server.Signal(SIGTERM);
  // The program ends with status 1 but still saves: the saved text differs from the one-line text
  // yet parses equal to the original.
  EXPECT_EQ(program.Wait(), 1) << program.Err();
  EXPECT_NE(program.Err().find("mousecfg: the display went away; the program ended\n"), std::string::npos)
      << program.Err();
  const auto saved = ReadWholeFile(UserConfigFile());
  ASSERT_TRUE(saved);
  EXPECT_NE(*saved, oneLine);
  EXPECT_EQ(nlohmann::json::parse(*saved), nlohmann::json::parse(*original));
#endif
}

TEST_F(ProgramTest, WithoutADisplayTheDrawnProgramSaysSoWritesNothingAndStillShowsARunningOne) {
  // Removes every variable through which the program could find a display.
  const ProgramProcess::Environment noDisplay{{"MOUSECFG_UI", std::nullopt},
                                              {"DISPLAY", std::nullopt},
                                              {"WAYLAND_DISPLAY", std::nullopt},
                                              {"SDL_VIDEODRIVER", std::nullopt}};
  const auto original = ReadWholeFile(ConfigFile());
  ASSERT_TRUE(original);
  const std::string oneLine = nlohmann::json::parse(*original).dump() + "\n";  // a save would indent it
  ASSERT_TRUE(AtomicWriteFile(ConfigFile(), oneLine));

  ProgramProcess alone(Program(), Env(noDisplay));
  EXPECT_EQ(alone.Wait(), 1);
  EXPECT_EQ(alone.Err().rfind("mousecfg: no display (", 0), 0u) << alone.Err();
  EXPECT_NE(alone.Err().find("); set MOUSECFG_UI=headless\n"), std::string::npos) << alone.Err();
  EXPECT_EQ(alone.Out(), "");
  // Nothing is written: the shipped file keeps its one-line text and no user folder is created.
  EXPECT_EQ(ReadWholeFile(ConfigFile()), oneLine);
  EXPECT_FALSE(fs::exists(dir.path() / "config/mousecfg"));

  ProgramProcess first(Program(), Env());
  ASSERT_TRUE(first.WaitForLine("mousecfg: ready")) << first.Err();
  // A start without a display still finds the headless first run, and exits with 0 after asking
  // that run to show.
  ProgramProcess second(Program(), Env(noDisplay));
  EXPECT_EQ(second.Wait(), 0) << second.Err();
  EXPECT_EQ(second.Out(), "mousecfg: already running\n");
  EXPECT_TRUE(first.WaitForLine("mousecfg: shown on request")) << first.Err();
}

TEST_F(ProgramTest, TheEnvironmentNamesWhatCanRun) {
  struct Case {
    ProgramProcess::Environment env;
    int status;
    const char* line;
  };
  // A mode value that names none ends the program with 2. The error stream then holds exactly one
  // line, naming the accepted values.
  for (const Case& c : {
           Case{{{"MOUSECFG_UI", "sdl"}},
                2,
                "mousecfg: MOUSECFG_UI=sdl is not headless (unset: drawn windows)\n"},
           Case{{{"MOUSECFG_DEVICE", "usb"}},
                2,
                "mousecfg: MOUSECFG_DEVICE=usb is none of sim, sim-receiver, sim-both, sim-ble (unset: the "
                "real "
                "devices)\n"},
       }) {
    ProgramProcess program(Program(), Env(c.env));
    EXPECT_EQ(program.Wait(), c.status);
    EXPECT_EQ(program.Err(), c.line);
  }
}

}  // namespace
}  // namespace mousecfg
