#include "bench/ui_stall_figures.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "bench/program_copy.h"

namespace mousecfg::bench {
namespace {

constexpr double kFrameMs = 16.7;  // one frame at 60 Hz
constexpr const char* kDispatchLine = "mousecfg: longest dispatch ";
constexpr const char* kApplyButton = "btn_Mouse_Apply";
// Long enough for the start-up synchronisation to write the whole profile at the mouse's pace.
constexpr std::chrono::seconds kWriteTime{12};

// The milliseconds of the program's first (at "ready") or last (at its end) "longest dispatch" line.
std::optional<double> LongestDispatch(const ProgramProcess& program, bool first) {
  const std::string& out = program.Out();
  const auto at = first ? out.find(kDispatchLine) : out.rfind(kDispatchLine);
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(out.c_str() + at + std::char_traits<char>::length(kDispatchLine), nullptr);
}

// One run of the program: started, ready, then `span` to itself (or its script) and SIGTERM unless
// the script ended it. The longest dispatch up to "ready" when atReady, else after it.
struct Span {
  std::optional<double> ms;
  std::string error;
};
Span RunSpan(const ProgramCopy& copy, ProgramProcess::Environment env, std::chrono::seconds span,
             bool atReady) {
  env["MOUSECFG_MEASURE_DISPATCH"] = "1";
  ProgramProcess program(copy.Program(), env);
  if (!program.WaitForLine(kReadyLine, kStartLimit)) return {std::nullopt, WhyNoLine(program, kReadyLine)};
  if (!program.Wait(span)) program.Signal(SIGTERM);
  if (!program.Wait()) return {std::nullopt, "the program did not end after SIGTERM"};
  const auto ms = LongestDispatch(program, atReady);
  if (!ms) return {std::nullopt, "no \"longest dispatch\" line"};
  return {ms, {}};
}

void Print(FigureLines& lines, const char* name, const Span& span) {
  if (span.ms) return lines.Goal(name, *span.ms, kFrameMs, " ms");
  lines.Error(name, span.error);
}

}  // namespace

void MeasureUiStalls(FigureLines& lines, bool smoke) {
  if (!std::getenv("DISPLAY")) {
    for (const char* name : {"ui_stall_start", "ui_stall_idle", "ui_stall_write"})
      lines.Skipped(name, "no display (make bench runs it under xvfb-run -a)");
    return;
  }
  const ProgramCopy copy;
  if (!copy.Missing().empty()) {
    for (const char* name : {"ui_stall_start", "ui_stall_idle", "ui_stall_write"})
      lines.Error(name, copy.Missing());
    return;
  }
  const auto env = copy.Env(std::nullopt, "sim");
  // The first start writes the settings to the mouse; later ones find its stamps and only read.
  Print(lines, "ui_stall_start", RunSpan(copy, env, smoke ? std::chrono::seconds(1) : kWriteTime, true));
  Print(lines, "ui_stall_idle", RunSpan(copy, env, std::chrono::seconds(smoke ? 1 : 30), false));

  const TempDir scripts;
  const auto script = scripts.path() / "apply.ui";
  std::ofstream(script) << "click " << kApplyButton << "\nwait " << (smoke ? 1000 : 1000 * kWriteTime.count())
                        << "\nquit\n";
  auto applying = env;
  applying["MOUSECFG_UI_SCRIPT"] = script.string();
  Print(lines, "ui_stall_write", RunSpan(copy, applying, kWriteTime + std::chrono::seconds(10), false));
}

}  // namespace mousecfg::bench
