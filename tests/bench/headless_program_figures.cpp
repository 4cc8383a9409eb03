/*
 * Spawns copies of the headless program and measures them from outside. The start figures time the
 * span from spawn to the ready line and take the peak RSS reported on exit, each as a median over
 * runs. The wakeup figures sum each thread's context switches from /proc before and after a quiet
 * span. Each run's process gets SIGTERM and is waited for before its figures are used.
 */
#include "bench/headless_program_figures.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "bench/program_copy.h"

namespace mousecfg::bench {
namespace {

constexpr double kStartupGoalMs = 200;
constexpr double kPeakRssGoalMb = 40;
constexpr double kWakeupsGoal = 2;  // per second
constexpr const char* kHeadless = "headless";
constexpr const char* kSimulatedMouse = "sim";
// The simulated mouse vanishes this long after the start, before the count begins.
constexpr const char* kUnplugAfterMs = "500";

// The context switches of each thread of the process, by thread id.
std::map<std::string, long> ThreadSwitches(pid_t pid) {
  std::map<std::string, long> switches;
  std::error_code ec;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  // The error_code overloads end the scan at the first error instead of throwing, for instance
  // when the process has already gone.
  for (std::filesystem::directory_iterator it(tasks, ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream in(it->path() / "status");
    long sum = 0;
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
        sum += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    switches[it->path().filename().string()] = sum;
  }
  return switches;
}

// Switches in the span between two readings; a thread that came in between counts whole.
long SwitchesBetween(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
  long sum = 0;
  for (const auto& [thread, count] : after) {
    const auto earlier = before.find(thread);
    // Before {A:100} and after {A:130, B:5} give 30 + 5 = 35; a thread gone by the second reading
    // adds nothing.
    sum += count - (earlier == before.end() ? 0 : earlier->second);
  }
  return sum;
}

void PrintWakeups(FigureLines& lines, const std::string& name, const ProgramCopy& copy,
                  const ProgramProcess::Environment& env, bool smoke) {
  if (!copy.Missing().empty()) return lines.Error(name, copy.Missing());
  ProgramProcess program(copy.Program(), env);
  if (!program.WaitForLine(kReadyLine, kStartLimit)) return lines.Error(name, WhyNoLine(program, kReadyLine));
  const std::chrono::seconds span{smoke ? 1 : 10};
  std::this_thread::sleep_for(span);  // the start's last work settles
  const auto before = ThreadSwitches(program.Pid());
  std::this_thread::sleep_for(span);
  const auto after = ThreadSwitches(program.Pid());
  program.Signal(SIGTERM);
  program.Wait();
  if (after.empty()) return lines.Error(name, "the program ended while it was counted");
  // Switches per second: 35 over a 10 s span gives 3.5/s, set against the goal of 2.
  lines.Goal(name, static_cast<double>(SwitchesBetween(before, after)) / static_cast<double>(span.count()),
             kWakeupsGoal, "/s");
}

}  // namespace

void MeasureStartFigures(FigureLines& lines, bool smoke) {
  const ProgramCopy copy;
  // Without a complete copy neither figure can be measured, so both get the error.
  if (!copy.Missing().empty()) {
    lines.Error("startup", copy.Missing());
    return lines.Error("peak_rss", copy.Missing());
  }
  std::vector<double> startMs, peakMb;
  for (int run = 0; run < (smoke ? 1 : 5); ++run) {
    // The clock starts before the spawn, so startup includes process creation.
    const auto start = std::chrono::steady_clock::now();
    ProgramProcess program(copy.Program(), copy.Env(kHeadless, kSimulatedMouse));
    const bool ready = program.WaitForLine(kReadyLine, kStartLimit);
    const auto end = std::chrono::steady_clock::now();
    // The process is stopped and waited for before ready is checked, so a failed start leaves no
    // child running.
    program.Signal(SIGTERM);
    program.Wait();
    if (!ready) {
      const std::string why = WhyNoLine(program, kReadyLine);
      lines.Error("startup", why);
      return lines.Error("peak_rss", why);
    }
    startMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    // Peak RSS comes in KB, so 20480 gives 20 MB; a run without it adds nothing.
    if (program.PeakRssKb()) peakMb.push_back(static_cast<double>(*program.PeakRssKb()) / 1024);
  }
  lines.Goal("startup", Median(startMs), kStartupGoalMs, " ms");
  if (peakMb.empty()) return lines.Error("peak_rss", "the program did not end after SIGTERM");
  lines.Goal("peak_rss", Median(peakMb), kPeakRssGoalMb, " MB");
}

void MeasureIdleWakeups(FigureLines& lines, bool smoke) {
  const ProgramCopy copy;
  ProgramProcess::Environment present = copy.Env(kHeadless, kSimulatedMouse);
  ProgramProcess::Environment vanished = present;
  // This entry is the only difference from present.
  vanished["MOUSECFG_SIM_UNPLUG_AFTER_MS"] = kUnplugAfterMs;
  PrintWakeups(lines, "wakeups_present", copy, present, smoke);
  PrintWakeups(lines, "wakeups_vanished", copy, vanished, smoke);
  // No device is set, so the program looks for real mice.
  PrintWakeups(lines, "wakeups_none", copy, copy.Env(kHeadless, std::nullopt), smoke);
}

}  // namespace mousecfg::bench
