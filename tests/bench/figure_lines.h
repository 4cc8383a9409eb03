#pragma once
// The lines mousecfg-bench prints after the library's table, one per figure:
//   "NAME: value; baseline value; ratio r"  a figure beside its peer measured in the same run
//   "NAME: value; goal value; ratio r"      a count or absolute figure beside its target
//   "skipped NAME: why"                     a figure that cannot be measured in this build
//   "error NAME: why"                       a figure whose program failed (the run ends with 1)
// A ratio below 1 is better. A time never makes the run fail; an error does. Lines are kept
// until Print, so figures measured before the library's table print after it.
#include <string>
#include <vector>

namespace mousecfg::bench {

class FigureLines {
 public:
  void Ratio(const std::string& name, double value, double baseline, const std::string& unit);
  void Goal(const std::string& name, double value, double goal, const std::string& unit);
  void Skipped(const std::string& name, const std::string& why);
  void Error(const std::string& name, const std::string& why);
  // Prints the lines kept so far, in the order they came.
  void Print();
  // 1 once there was an error line, else 0.
  int ExitStatus() const { return failed_ ? 1 : 0; }

 private:
  void Compared(const std::string& name, double value, const char* against, double reference,
                const std::string& unit);
  std::vector<std::string> lines_;
  bool failed_ = false;
};

}  // namespace mousecfg::bench
