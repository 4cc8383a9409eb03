/*
 * Measures the drawn program started from a ProgramCopy. FirstFrameMs times repeated starts until
 * the program prints its first-frame line. PeakRssDrawnMb and IdleWakeupsPerSecond share
 * WithDrawnProgram, which checks for a display and a complete copy, starts the program on the
 * simulated mouse, waits for its ready and first-frame lines, and then hands the running process
 * to a measuring callback. Each figure ends its program with SIGTERM and a wait, and fills in a
 * value, a skip reason or an error in the ProgramFigure it returns.
 */
#include "bench/drawn_program_figures.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "bench/program_copy.h"

namespace mousecfg::bench {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Both the timing and the readiness checks wait for this line from the program's output.
constexpr const char* kFirstFrameLine = "mousecfg: first frame";

// A drawn start until its first frame, then its end; the milliseconds, or nullopt.
std::optional<double> OneStart(const ProgramCopy& copy, const std::optional<std::string>& device,
                               std::string* error) {
  // A copy with missing files fails at once, with the list of missing files as the error.
  if (!copy.Missing().empty()) {
    *error = copy.Missing();
    return std::nullopt;
  }
  // The clock starts before the process is spawned, so the time includes the launch itself.
  const auto start = SteadyClock::now();
  ProgramProcess program(copy.Program(), copy.Env(std::nullopt, device));
  const bool drawn = program.WaitForLine(kFirstFrameLine, kStartLimit);
  const auto end = SteadyClock::now();
  if (!drawn) *error = WhyNoLine(program, kFirstFrameLine);
  // Ended whether or not the line came, so no started program outlives this call.
  program.Signal(SIGTERM);
  program.Wait();
  if (!drawn) return std::nullopt;
  // For example, a line seen 180 ms after the clock started gives 180.0.
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// The thread's voluntary context switches: each is one time it went to sleep and woke again.
std::optional<long> VoluntarySwitches(pid_t thread) {
  // The status of the thread whose id equals the process id, the process's first thread.
  const std::string status =
      "/proc/" + std::to_string(thread) + "/task/" + std::to_string(thread) + "/status";
  std::ifstream in(status);
  const std::string key = "voluntary_ctxt_switches:";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  // nullopt when the file cannot be opened or holds no such line.
  return std::nullopt;
}

bool HasDisplay(std::string* why) {
  // Only the DISPLAY variable is checked, not whether a display answers.
  if (std::getenv("DISPLAY")) return true;
  *why = "no display (make bench runs it under xvfb-run -a)";
  return false;
}

// The drawn program on the simulated mouse, ready and drawn, handed to measure; the figure says
// why when it could not be.
ProgramFigure WithDrawnProgram(const std::function<void(ProgramProcess&, ProgramFigure&)>& measure) {
  ProgramFigure figure;
  if (!HasDisplay(&figure.skipped)) return figure;
  ProgramCopy copy;
  if (!copy.Missing().empty()) {
    figure.error = copy.Missing();
    return figure;
  }
  ProgramProcess program(copy.Program(), copy.Env(std::nullopt, "sim"));
  // Both lines must arrive in this order, each within kStartLimit.
  if (!program.WaitForLine(kReadyLine, kStartLimit) || !program.WaitForLine(kFirstFrameLine, kStartLimit)) {
    figure.error = WhyNoLine(program, kFirstFrameLine);
    return figure;
  }
  measure(program, figure);
  return figure;
}

}  // namespace

ProgramFigure FirstFrameMs(bool smoke, std::optional<std::string> device) {
  ProgramFigure figure;
  if (!HasDisplay(&figure.skipped)) return figure;
  ProgramCopy copy;
  std::vector<double> times;
  // The first failed start ends the figure with that start's error and no value.
  for (int run = 0; run < (smoke ? 1 : 5); ++run) {
    const auto ms = OneStart(copy, device, &figure.error);
    if (!ms) return figure;
    times.push_back(*ms);
  }
  // For example, starts of 150, 170, 160, 400 and 155 ms give a median of 160, so one slow start
  // does not move the figure.
  figure.value = Median(times);
  return figure;
}

ProgramFigure PeakRssDrawnMb(bool smoke) {
  return WithDrawnProgram([smoke](ProgramProcess& program, ProgramFigure& figure) {
    std::this_thread::sleep_for(std::chrono::seconds{smoke ? 1 : 12});  // the start-up write
    program.Signal(SIGTERM);
    program.Wait();
    // No peak memory after the wait is reported as the program not having ended.
    if (!program.PeakRssKb()) {
      figure.error = "the program did not end after SIGTERM";
      return;
    }
    // Converts kB to MB by 1024; for example, 51200 kB gives 50 MB.
    figure.value = static_cast<double>(*program.PeakRssKb()) / 1024;
  });
}

ProgramFigure IdleWakeupsPerSecond(bool smoke) {
  return WithDrawnProgram([smoke](ProgramProcess& program, ProgramFigure& figure) {
    const std::chrono::seconds span{smoke ? 1 : 10};
    std::this_thread::sleep_for(span);                     // the start's last work settles
    const auto before = VoluntarySwitches(program.Pid());  // the UI thread is the process's first
    std::this_thread::sleep_for(span);
    const auto after = VoluntarySwitches(program.Pid());
    program.Signal(SIGTERM);
    program.Wait();
    if (!before || !after) {
      figure.skipped = "the UI thread's switches could not be read from /proc";
      return;
    }
    // For example, 25 switches counted over a 10 s span give 2.5 per second.
    figure.value = static_cast<double>(*after - *before) / static_cast<double>(span.count());
  });
}

}  // namespace mousecfg::bench
