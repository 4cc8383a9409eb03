/*
 * Writes and removes the XDG autostart entry. EntryPath checks the name and finds the folder.
 * WriteAutostartEntry builds a three-key Desktop Entry and saves it with AtomicWriteFile; its Exec
 * value quotes the program path first and then applies the string escapes. RemoveAutostartEntry
 * deletes the file. Each call returns 1 or 0, remove also -1, and logs why it gave 0.
 */
#include "platform/sys/autostart.h"

#include <system_error>

#include "platform/debug/debug_output.h"
#include "platform/fs/user_data.h"
#include "platform/sys/file_name.h"

namespace mousecfg {
namespace {

// The escapes of a string value of the Desktop Entry format.
std::string EscapeStringValue(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      // Only the backslash and these three control characters are escaped; every other byte, UTF-8
      // included, passes through unchanged.
      default:
        out += c;
    }
  }
  return out;
}

// One argument of an Exec value in double quotes: '"', '`', '$' and '\' take a backslash, '%' is
// doubled (a lone one would be a field code).
std::string QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::optional<fs::path> EntryPath(std::string_view name) {
  if (!IsUsableFileName(name)) {
    DebugOutput("autostart: refused entry name \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  const auto folder = AutostartFolder();
  if (!folder) {
    DebugOutput("autostart: neither XDG_CONFIG_HOME nor HOME is set");
    return std::nullopt;
  }
  return *folder / (std::string(name) + ".desktop");
}

}  // namespace

std::optional<fs::path> AutostartFolder() {
  const auto home = UserConfigHome();
  if (!home) return std::nullopt;
  return *home / "autostart";
}

std::string AutostartExecValue(const fs::path& programPath, bool silent) {
  // The order matters: a path /a\b becomes "/a\\b" in quotes, then the string escapes double each
  // backslash again, so the file holds "/a\\\\b" and a reader that undoes both layers gets /a\b
  // back.
  return EscapeStringValue(QuoteExecArgument(programPath.string())) + (silent ? " -silent" : "");
}

int WriteAutostartEntry(std::string_view name, const fs::path& programPath, bool silent) {
  const auto path = EntryPath(name);
  if (!path) return 0;
  std::error_code ec;
  // The error code is not looked at; whether the write below succeeds decides the result.
  fs::create_directories(path->parent_path(), ec);
  const std::string entry = "[Desktop Entry]\nType=Application\nName=" + EscapeStringValue(name) +
                            "\nExec=" + AutostartExecValue(programPath, silent) + "\n";
  if (!AtomicWriteFile(*path, entry)) {
    DebugOutput("autostart: cannot write " + path->string());
    return 0;
  }
  return 1;
}

int RemoveAutostartEntry(std::string_view name) {
  const auto path = EntryPath(name);
  if (!path) return 0;
  std::error_code ec;
  // symlink_status makes a dangling symlink count as an existing entry, so it is removed rather
  // than reported as missing (-1).
  if (!fs::exists(fs::symlink_status(*path, ec))) return -1;
  if (!fs::remove(*path, ec)) {
    DebugOutput("autostart: cannot remove " + path->string() + ": " + ec.message());
    return 0;
  }
  return 1;
}

}  // namespace mousecfg
