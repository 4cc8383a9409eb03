/*
 * Turns each figure into one text line and keeps the lines in arrival order until Print writes
 * them to stdout and empties the list. Ratio and Goal share Compared's format, and Error also
 * marks the run as failed for ExitStatus.
 */
#include "bench/figure_lines.h"

#include <cstdio>

namespace mousecfg::bench {
namespace {

// Enough digits to tell 1.005 from 1.006 and a figure of 0.01 ms from none.
std::string Number(double value) {
  char text[32];
  // Nonzero values below 10 get three decimals and all others get one: 1.0056 gives "1.006", 0
  // gives "0.0" and 12.34 gives "12.3".
  std::snprintf(text, sizeof text, value != 0 && value < 10 ? "%.3f" : "%.1f", value);
  return text;
}

}  // namespace

void FigureLines::Compared(const std::string& name, double value, const char* against, double reference,
                           const std::string& unit) {
  // A reference of zero or below prints "-" instead of being divided by; a value of 12 against 8
  // gives ratio "1.500".
  const std::string ratio = reference > 0 ? Number(value / reference) : "-";
  lines_.push_back(name + ": " + Number(value) + unit + "; " + against + " " + Number(reference) + unit +
                   "; ratio " + ratio);
}

void FigureLines::Ratio(const std::string& name, double value, double baseline, const std::string& unit) {
  Compared(name, value, "baseline", baseline, unit);
}

void FigureLines::Goal(const std::string& name, double value, double goal, const std::string& unit) {
  Compared(name, value, "goal", goal, unit);
}

void FigureLines::Skipped(const std::string& name, const std::string& why) {
  lines_.push_back("skipped " + name + ": " + why);
}

void FigureLines::Error(const std::string& name, const std::string& why) {
  failed_ = true;
  lines_.push_back("error " + name + ": " + why);
}

void FigureLines::Print() {
  for (const std::string& line : lines_) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  lines_.clear();
}

}  // namespace mousecfg::bench
