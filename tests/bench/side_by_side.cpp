/*
 * Registers every figure once per round, with the round as its argument, and lets a reporter
 * collect the rounds as the library runs them. Of reduces a figure's rounds to a median, and
 * PrintPair sets a figure's median beside its baseline's.
 */
#include "bench/side_by_side.h"

#include <unistd.h>

#include "bench/median.h"

namespace mousecfg::bench {
namespace {

constexpr int kRounds = 5;
constexpr const char* kBaselineSuffix = ".baseline";

// The library's console table, and each figure's time of every round (a row "NAME/round").
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is used only when stdout is a terminal.
  explicit KeepingReporter(std::map<std::string, SideBySide::Rounds>& rounds)
      : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), rounds_(rounds) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // function_name drops the "/round" argument, so all rounds of a figure gather under one
      // name.
      SideBySide::Rounds& figure = rounds_[run.run_name.function_name];
      if (run.error_occurred) {
        figure.error = run.error_message;
      } else if (run.run_type == Run::RT_Iteration) {
        figure.ms.push_back(run.GetAdjustedRealTime());  // every figure counts in milliseconds
      }
    }
  }

 private:
  std::map<std::string, SideBySide::Rounds>& rounds_;
};

}  // namespace

int SideBySide::RoundCount() const { return smoke_ ? 1 : kRounds; }

void SideBySide::RegisterRound(const std::string& name, const Body& body, bool single, bool manualTime,
                               int round) {
  auto* figure = benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); });
  figure->Unit(benchmark::kMillisecond)->Arg(round);
  // A round runs one iteration in smoke runs or for figures marked single.
  if (smoke_ || single) figure->Iterations(1);
  if (manualTime) figure->UseManualTime();
}

void SideBySide::Pair(const std::string& name, Body program, Body baseline, FigureRuns runs) {
  // Registration order is run order, so round 1's program and baseline run before round 2's.
  for (int round = 1; round <= RoundCount(); ++round) {
    RegisterRound(name, program, runs.single, false, round);
    RegisterRound(name + kBaselineSuffix, baseline, runs.single, runs.baselineManualTime, round);
  }
}

void SideBySide::Single(const std::string& name, Body body, FigureRuns runs) {
  for (int round = 1; round <= RoundCount(); ++round) RegisterRound(name, body, runs.single, false, round);
}

void SideBySide::Run() {
  KeepingReporter reporter(rounds_);
  benchmark::RunSpecifiedBenchmarks(&reporter);
}

SideBySide::Result SideBySide::Of(const std::string& name) const {
  const auto found = rounds_.find(name);
  // A figure that was never reported gives neither ms nor error, and PrintPair turns that into a
  // skip.
  if (found == rounds_.end()) return {};
  const Rounds& figure = found->second;
  if (!figure.error.empty()) return {std::nullopt, figure.error};
  if (figure.ms.empty()) return {};
  // Rounds {4, 2, 3} give 3, and the even {1, 2, 3, 4} also gives 3, the upper middle.
  return {Median(figure.ms), {}};
}

void SideBySide::PrintPair(FigureLines& lines, const std::string& name) const {
  const Result program = Of(name), baseline = Of(name + kBaselineSuffix);
  // The program's error is reported ahead of the baseline's.
  if (!program.error.empty()) return lines.Error(name, program.error);
  if (!baseline.error.empty()) return lines.Error(name, "baseline: " + baseline.error);
  if (!program.ms || !baseline.ms) return lines.Skipped(name, kLeftOut);
  lines.Ratio(name, *program.ms, *baseline.ms, " ms");
}

}  // namespace mousecfg::bench
