#pragma once
// Pairs of Google Benchmark figures: the program's code and a baseline doing the least the same
// job needs, registered together so that the library runs their repetitions interleaved (side
// by side in one run) and each keeps its median of 5 (one iteration once when smoke). The
// reporter prints the library's table and keeps each figure's median and error.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bench/figure_lines.h"

namespace mousecfg::bench {

inline constexpr const char* kLeftOut = "not run (left out by --benchmark_filter)";

using Body = std::function<void(benchmark::State&)>;

class SideBySide {
 public:
  explicit SideBySide(bool smoke) : smoke_(smoke) {}
  // Registers NAME and NAME.baseline and returns the baseline's entry. A body reports a failure
  // with State::SkipWithError; single: one iteration per repetition, for figures that take long.
  benchmark::internal::Benchmark* Pair(const std::string& name, Body program, Body baseline,
                                       bool single = false);

  // A figure without a peer; its line is the caller's.
  benchmark::internal::Benchmark* Single(const std::string& name, Body body, bool single = false) {
    return Register(name, std::move(body), single);
  }

  // Runs everything registered (after benchmark::Initialize) with the library's table on stdout.
  void Run();
  // The median milliseconds of a figure, or the error of its failed run.
  struct Result {
    std::optional<double> ms;
    std::string error;
  };
  Result Of(const std::string& name) const;
  // NAME's line beside NAME.baseline's: the ratio, an error, or a skip when it did not run.
  void PrintPair(FigureLines& lines, const std::string& name) const;

 private:
  benchmark::internal::Benchmark* Register(const std::string& name, Body body, bool single);
  bool smoke_;
  std::map<std::string, Result> results_;
};

}  // namespace mousecfg::bench
