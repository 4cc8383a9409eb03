// mousecfg-bench: the program's figures, each beside its target, one line each:
// "NAME: value; baseline; ratio r" (ratio = value / baseline; below 1 is better). A figure that
// cannot be measured here prints "skipped NAME: why". Never fails on a time. BENCH_SMOKE=1 runs each
// figure once at its smallest size (CI's check that the figures still run). warm_repaint draws
// without a display; first_frame and wakeups_drawn run the drawn program and need one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/drawn_program_figures.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"
#include "platform/render/canvas.h"
#include "platform/render/drawn_ui.h"
#include "platform/render/text_engine.h"

namespace {

using namespace mousecfg;
namespace fs = std::filesystem;

constexpr SIZE kMainWindow{990, 690};
constexpr double kWarmRepaintTargetMs = 8.33;  // one frame at 120 Hz
constexpr double kFirstFrameTargetMs = 200;
constexpr double kIdleWakeupsTarget = 2;  // per second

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
}

// Keeps each figure's time per iteration, in milliseconds.
class FigureReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0)
        results[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.report_label};
  }
  std::map<std::string, std::pair<double, std::string>> results;
};

void PrintFigure(const char* name, double value, double baseline, const char* unit) {
  std::printf("%s: %.2f %s; baseline %.2f %s; ratio %.2f\n", name, value, unit, baseline, unit,
              value / baseline);
}

void PrintFigure(const char* name, const bench::ProgramFigure& figure, double baseline, const char* unit) {
  if (figure.value)
    PrintFigure(name, *figure.value, baseline, unit);
  else
    std::printf("skipped %s: %s\n", name, figure.skipped.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = std::getenv("BENCH_SMOKE") != nullptr;
  std::string error;
  if (!StartOffscreenDrawing(&error)) {
    std::printf("skipped warm_repaint: no drawing (%s)\n", error.c_str());
    return 0;
  }
  TextEngine text;
  SetTextMeasurer(&text);
  auto* warm =
      benchmark::RegisterBenchmark("warm_repaint", [&text](benchmark::State& s) { WarmRepaint(s, text); });
  warm->Unit(benchmark::kMillisecond);
  if (smoke) warm->Iterations(1);
  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  SetTextMeasurer(nullptr);

  if (auto it = reporter.results.find("warm_repaint"); it != reporter.results.end()) {
    PrintFigure("warm_repaint", it->second.first, kWarmRepaintTargetMs, "ms");
    std::fprintf(stderr, "warm_repaint drew a %dx%d window: %s\n", kMainWindow.cx, kMainWindow.cy,
                 it->second.second.c_str());
  } else {
    std::printf("skipped warm_repaint: the figure did not run\n");
  }
  std::fflush(stdout);
  PrintFigure("first_frame", bench::FirstFrameMs(smoke), kFirstFrameTargetMs, "ms");
  PrintFigure("wakeups_drawn", bench::IdleWakeupsPerSecond(smoke), kIdleWakeupsTarget, "/s");
  return 0;
}
