#include "bench/side_by_side.h"

#include <unistd.h>

namespace mousecfg::bench {
namespace {

constexpr int kRepetitions = 5;
constexpr const char* kBaselineSuffix = ".baseline";

// The library's console table, and for each figure its median (or its only run) and errors.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  explicit KeepingReporter(std::map<std::string, SideBySide::Result>& results)
      : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), results_(results) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      SideBySide::Result& result = results_[run.run_name.function_name];
      if (run.error_occurred) {
        result.error = run.error_message;
      } else if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : !result.ms) {
        result.ms = run.GetAdjustedRealTime();  // every figure counts in milliseconds
      }
    }
  }

 private:
  std::map<std::string, SideBySide::Result>& results_;
};

}  // namespace

benchmark::internal::Benchmark* SideBySide::Register(const std::string& name, Body body, bool single) {
  auto* figure = benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); });
  figure->Unit(benchmark::kMillisecond);
  if (smoke_) return figure->Iterations(1);
  if (single) figure->Iterations(1);
  return figure->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

benchmark::internal::Benchmark* SideBySide::Pair(const std::string& name, Body program, Body baseline,
                                                 bool single) {
  Register(name, std::move(program), single);
  return Register(name + kBaselineSuffix, std::move(baseline), single);
}

void SideBySide::Run() {
  KeepingReporter reporter(results_);
  benchmark::RunSpecifiedBenchmarks(&reporter);
}

SideBySide::Result SideBySide::Of(const std::string& name) const {
  const auto found = results_.find(name);
  return found == results_.end() ? Result{} : found->second;
}

void SideBySide::PrintPair(FigureLines& lines, const std::string& name) const {
  const Result program = Of(name), baseline = Of(name + kBaselineSuffix);
  if (!program.error.empty()) return lines.Error(name, program.error);
  if (!baseline.error.empty()) return lines.Error(name, "baseline: " + baseline.error);
  if (!program.ms || !baseline.ms) return lines.Skipped(name, kLeftOut);
  lines.Ratio(name, *program.ms, *baseline.ms, " ms");
}

}  // namespace mousecfg::bench
