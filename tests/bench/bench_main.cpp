// mousecfg-bench: the program's figures, each beside its peer measured in the same run or beside
// its goal, one line each after the library's table (bench/figure_lines.h). A time never fails the
// run; a failed save, a missing file or a program that does not start does (exit status 1, once
// every figure ran). BENCH_SMOKE=1 runs each figure once at its smallest size (CI's check that
// the figures still run). warm_repaint draws without a display; first_frame, first_frame_nodevice,
// peak_rss_drawn, wakeups_drawn and the ui_stall figures run the drawn program and need one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/drawn_program_figures.h"
#include "bench/figure_lines.h"
#include "bench/file_pairs.h"
#include "bench/full_write_pair.h"
#include "bench/headless_program_figures.h"
#include "bench/side_by_side.h"
#include "bench/ui_stall_figures.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"
#include "platform/render/canvas.h"
#include "platform/render/drawn_ui.h"
#include "platform/render/text_engine.h"

namespace {

using namespace mousecfg;
using bench::FigureLines;
namespace fs = std::filesystem;

constexpr SIZE kMainWindow{990, 690};
constexpr double kWarmRepaintTargetMs = 8.33;  // half a frame at 60 Hz
constexpr double kFirstFrameTargetMs = 200;
constexpr double kFirstFrameNoDeviceTargetMs = 150;
constexpr double kPeakRssDrawnTargetMb = 60;
constexpr double kIdleWakeupsTarget = 2;  // per second
constexpr const char* kMemoryFolder = "/dev/shm";

// A skin as busy as a main window: rows of labelled buttons, options and edits over images.
std::string TestSkin() {
  std::string skin = R"(<Window size="990,690"><Font id="0" name="DejaVu Sans" size="13" default="true"/>
      <VerticalLayout bkcolor="#FF1E1E1E" inset="10,10,10,10" childpadding="4">)";
  for (int row = 0; row < 24; ++row) {
    skin += R"(<HorizontalLayout height="24" childpadding="6">)";
    for (int col = 0; col < 6; ++col) {
      const std::string n = std::to_string(row) + "_" + std::to_string(col);
      skin += R"(<Button text="Button )" + n + R"(" width="100" bkcolor="#FF3A3A3A" textcolor="#FFFFFFFF"
          bordersize="1" bordercolor="#FF5A5A5A"/><Option text="Opt" width="50" textcolor="#FFC0C0C0"
          selected=")" +
              (col % 2 ? "true" : "false") + R"(" selectedbkcolor="#FF2060A0"/>)";
    }
    skin += "<Edit text=\"edit " + std::to_string(row) + "\" bkcolor=\"#FFFFFFFF\"/></HorizontalLayout>";
  }
  return skin + "</VerticalLayout></Window>";
}

// The real main window when the resource tree has one, else the test skin.
CControlUI* BuildMainWindow(CPaintManagerUI& manager, std::string* which) {
  for (const fs::path& folder :
       {fs::path(MOUSECFG_SOURCE_RES) / "res_black", fs::path(MOUSECFG_SOURCE_RES)}) {
    if (!fs::exists(folder / "MainWnd.xml")) continue;
    CPaintManagerUI::SetResourcePath(folder);
    CPaintManagerUI::SetInstancePath(fs::path(MOUSECFG_SOURCE_RES).parent_path());
    CDialogBuilder builder;
    if (CControlUI* root = builder.Create("MainWnd.xml", nullptr, &manager)) {
      *which = (folder / "MainWnd.xml").string();
      return root;
    }
  }
  *which = "a test skin";
  return CDialogBuilder().CreateFromString(TestSkin(), nullptr, &manager);
}

void WarmRepaint(benchmark::State& state, TextEngine& text) {
  SetTextMeasurer(&text);  // only while it runs: the other figures measure no drawn text
  CPaintManagerUI manager;
  std::string which;
  manager.AttachDialog(BuildMainWindow(manager, &which));
  manager.SetInitSize(kMainWindow);
  manager.NeedUpdate();
  Canvas canvas(text, kMainWindow);
  canvas.Paint(manager);  // warm: images and texts loaded once
  for (auto _ : state) {
    canvas.Paint(manager);
    benchmark::DoNotOptimize(canvas.Surface());
  }
  state.SetLabel(which);
  SetTextMeasurer(nullptr);
}

void PrintProgramFigure(FigureLines& lines, const char* name, const bench::ProgramFigure& figure, double goal,
                        const char* unit) {
  if (figure.value) return lines.Goal(name, *figure.value, goal, unit);
  if (!figure.error.empty()) return lines.Error(name, figure.error);
  lines.Skipped(name, figure.skipped);
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = std::getenv("BENCH_SMOKE") != nullptr;
  // A filter picks figures of the library's table; the whole program's figures are left out then.
  const bool filtered = std::any_of(argv + 1, argv + argc, [](const char* arg) {
    return std::string_view(arg).starts_with("--benchmark_filter");
  });
  benchmark::Initialize(&argc, argv);

  // The figures compare the program's work with its peer's, not the disk's flush latency: their
  // files go to memory where the system has a memory-backed folder.
  if (std::filesystem::is_directory(kMemoryFolder)) ::setenv("TMPDIR", kMemoryFolder, 1);

  FigureLines lines;
  // First, while this process is small: a program spawned from it reports at least this
  // process's own peak memory as its own.
  if (!filtered) {
    bench::MeasureStartFigures(lines, smoke);
    bench::MeasureIdleWakeups(lines, smoke);
    PrintProgramFigure(lines, "peak_rss_drawn", bench::PeakRssDrawnMb(smoke), kPeakRssDrawnTargetMb, " MB");
    bench::MeasureUiStalls(lines, smoke);
  }

  bench::SideBySide figures(smoke);
  bench::RegisterFullWrite(figures);
  const std::vector<std::string> filePairs = bench::RegisterFilePairs(figures, smoke);
  std::string drawing;
  const bool drawn = StartOffscreenDrawing(&drawing);
  std::optional<TextEngine> text;
  if (drawn) {
    text.emplace();
    figures.Single("warm_repaint", [&text](benchmark::State& s) { WarmRepaint(s, *text); });
  }
  figures.Run();
  benchmark::ClearRegisteredBenchmarks();  // frees the figures' documents

  figures.PrintPair(lines, "full_write");
  for (const std::string& name : filePairs) figures.PrintPair(lines, name);
  bench::PrintFileOpens(lines);
  if (!drawn) {
    lines.Skipped("warm_repaint", "no drawing (" + drawing + ")");
  } else if (const auto repaint = figures.Of("warm_repaint"); repaint.ms) {
    lines.Ratio("warm_repaint", *repaint.ms, kWarmRepaintTargetMs, " ms");
  } else if (!repaint.error.empty()) {
    lines.Error("warm_repaint", repaint.error);
  } else {
    lines.Skipped("warm_repaint", bench::kLeftOut);
  }
  if (!filtered) {
    PrintProgramFigure(lines, "first_frame", bench::FirstFrameMs(smoke, "sim"), kFirstFrameTargetMs, " ms");
    PrintProgramFigure(lines, "first_frame_nodevice", bench::FirstFrameMs(smoke, std::nullopt),
                       kFirstFrameNoDeviceTargetMs, " ms");
    PrintProgramFigure(lines, "wakeups_drawn", bench::IdleWakeupsPerSecond(smoke), kIdleWakeupsTarget, "/s");
  }
  lines.Print();
  return lines.ExitStatus();
}
