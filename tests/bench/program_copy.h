#pragma once
// The built program and its resource tree copied into a folder of their own, so that its saves
// stay there, with a private XDG_RUNTIME_DIR so that a user's running instance does not answer in
// its place. Used by the figures that run the whole program.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/program_process.h"
#include "bench/median.h"
#include "support/temp_dir.h"

namespace mousecfg::bench {

inline constexpr const char* kReadyLine = "mousecfg: ready";
inline constexpr std::chrono::seconds kStartLimit{20};
// The device catalogue: without it the program recognises no mouse, not even the simulated one.
inline constexpr const char* kCatalogue = "Home/Icons/Ndevice.zip";

class ProgramCopy {
 public:
  ProgramCopy() {
    namespace fs = std::filesystem;
    fs::copy_file(MOUSECFG_PROGRAM, Program());
    fs::copy(MOUSECFG_BUILT_RES, dir_.path() / "res", fs::copy_options::recursive);
    fs::create_directories(dir_.path() / "runtime");
    if (!fs::exists(dir_.path() / "res" / kCatalogue))
      missing_ = std::string("res/") + kCatalogue + " was not built: the program would know no mouse";
  }
  // Why the copy cannot stand for the program (a part of it was not built), or empty.
  const std::string& Missing() const { return missing_; }
  std::string Program() const { return (dir_.path() / "mousecfg").string(); }
  // ui: nullopt draws the windows, "headless" keeps them off any screen. device: nullopt for the
  // real mice.
  ProgramProcess::Environment Env(std::optional<std::string> ui, std::optional<std::string> device) const {
    return {{"MOUSECFG_DEVICE", std::move(device)},
            {"MOUSECFG_UI", std::move(ui)},
            {"MOUSECFG_UI_SCRIPT", std::nullopt},
            {"MOUSECFG_SIM_UNPLUG_AFTER_MS", std::nullopt},
            {"XDG_RUNTIME_DIR", (dir_.path() / "runtime").string()},
            {"XDG_CONFIG_HOME", (dir_.path() / "config").string()}};
  }

 private:
  TempDir dir_;
  std::string missing_;
};

// Why a program that was to print line did not: the first line of its error stream, if any.
inline std::string WhyNoLine(const ProgramProcess& program, const std::string& line) {
  const std::string& err = program.Err();
  return "no \"" + line + "\" within 20 s" + (err.empty() ? "" : ": " + err.substr(0, err.find('\n')));
}

}  // namespace mousecfg::bench
