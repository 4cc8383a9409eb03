#pragma once
// Pairs of Google Benchmark figures: the program's code and a baseline doing the least the same
// job needs. A pair runs in 5 rounds (one iteration once when smoke), each round the program and
// then its baseline, so that both meet the machine as it is at that moment: a host whose speed
// changes during the run moves both alike. Each keeps its median over the rounds. The reporter
// prints the library's table and keeps each round's time and any error.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/figure_lines.h"

namespace mousecfg::bench {

inline constexpr const char* kLeftOut = "not run (left out by --benchmark_filter)";

using Body = std::function<void(benchmark::State&)>;

// How a figure runs: one iteration per round for figures that take long, and the baseline's
// time taken from its own clock (State::SetIterationTime) where it runs in virtual time.
struct FigureRuns {
  bool single = false;
  bool baselineManualTime = false;
};

class SideBySide {
 public:
  explicit SideBySide(bool smoke) : smoke_(smoke) {}
  // Registers NAME and NAME.baseline, round by round. A body reports a failure with
  // State::SkipWithError.
  void Pair(const std::string& name, Body program, Body baseline, FigureRuns runs = {});

  // A figure without a peer; its line is the caller's.
  void Single(const std::string& name, Body body, FigureRuns runs = {});

  // Runs everything registered (after benchmark::Initialize) with the library's table on stdout,
  // in the order registered.
  void Run();
  // The median milliseconds of a figure over its rounds, or the error of a failed round.
  struct Result {
    std::optional<double> ms;
    std::string error;
  };
  Result Of(const std::string& name) const;
  // NAME's line beside NAME.baseline's: the ratio, an error, or a skip when it did not run.
  void PrintPair(FigureLines& lines, const std::string& name) const;

  // What the reporter keeps of a figure: each round's milliseconds and the last error.
  struct Rounds {
    std::vector<double> ms;
    std::string error;
  };

 private:
  void RegisterRound(const std::string& name, const Body& body, bool single, bool manualTime, int round);
  int RoundCount() const;
  bool smoke_;
  std::map<std::string, Rounds> rounds_;
};

}  // namespace mousecfg::bench
