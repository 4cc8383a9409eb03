/*
 * Parses a UI script line by line into steps, stopping at the first faulty line with its number
 * and reason. Each line is cut at '\n', stripped of trailing '\r' and of blanks, and skipped when
 * empty or starting with '#'. Its first word is the command and the trimmed rest the argument.
 * ParseStep checks the argument for each command and fills the step's fields; plug, unplug and dpi
 * exist only when the simulated mice can be plugged, and are unknown commands otherwise.
 */
#include "app/ui_script.h"

#include <array>

#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr std::string_view kBlanks = " \t";
// Nine digits keep 999999999 below the int range std::stoi returns, so the conversion cannot
// overflow.
constexpr size_t kMaxWaitDigits = 9;
constexpr int kMaxDpi = 0xFFFF;  // the key report carries 16 bits

// Looked up by name, ignoring case; the whole matching entry is copied into step.key.
constexpr std::array<UiScriptKey, 5> kKeys = {{
    {"Return", VK_RETURN, 0x1C, 0},
    {"Escape", VK_ESCAPE, 0x01, 0},
    {"Tab", VK_TAB, 0x0F, 0},
    {"Space", VK_SPACE, 0x39, U' '},
    {"BackSpace", VK_BACK, 0x0E, 0},
}};

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // For example, "  click ok\t" becomes "click ok"; text that is all blanks, or empty, gives an
  // empty view.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsOneWord(std::string_view text) { return !text.empty() && text.find_first_of(kBlanks) == text.npos; }

bool IsShotName(std::string_view name) {
  // A leading '.' is refused, so "." and ".." are not names, and no path separator can pass the
  // character check.
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  return true;
}

// Fills step from the command and its argument; the reason of a fault otherwise.
std::optional<std::string> ParseStep(std::string_view command, std::string_view argument, bool pluggable,
                                     UiScriptStep& step) {
  step.argument = std::string(argument);
  if (command == "wait") {
    step.command = UiScriptCommand::kWait;
    if (argument.empty() || argument.size() > kMaxWaitDigits ||
        argument.find_first_not_of("0123456789") != argument.npos)
      return "wait needs a number of milliseconds (at most 9 digits)";
    step.waitMs = std::stoi(step.argument);
  } else if (command == "click") {
    step.command = UiScriptCommand::kClick;
    if (!IsOneWord(argument)) return "click needs one control name";
  } else if (command == "type") {
    step.command = UiScriptCommand::kType;
    if (argument.empty()) return "type needs a text";
  } else if (command == "key") {
    step.command = UiScriptCommand::kKey;
    for (const UiScriptKey& key : kKeys)
      if (EqualsIgnoreCase(key.name, argument)) step.key = key;
    if (step.key.virtualKey == 0)
      return "unknown key \"" + step.argument + "\" (Return, Escape, Tab, Space or BackSpace)";
  } else if (command == "shot") {
    step.command = UiScriptCommand::kShot;
    if (!IsShotName(argument)) return "shot needs a name of letters, digits, '-', '_' and '.'";
  } else if (command == "quit") {
    step.command = UiScriptCommand::kQuit;
    if (!argument.empty()) return "quit takes no argument";
  } else if (pluggable && (command == "plug" || command == "unplug")) {
    step.command = command == "plug" ? UiScriptCommand::kPlug : UiScriptCommand::kUnplug;
    if (argument != "cable" && argument != "receiver")
      return std::string(command) + " needs the device: cable or receiver";
  } else if (pluggable && command == "dpi") {
    step.command = UiScriptCommand::kDpi;
    // At most five digits keep stoi in range; "99999" parses and then fails the bound check below.
    const bool digits = !argument.empty() && argument.size() <= 5 &&
                        argument.find_first_not_of("0123456789") == argument.npos;
    if (digits) step.dpi = std::stoi(step.argument);
    if (step.dpi < 1 || step.dpi > kMaxDpi) return "dpi needs a value from 1 to 65535";
  } else {
    return "unknown command \"" + std::string(command) + "\"";
  }
  return std::nullopt;
}

}  // namespace

UiScript ParseUiScript(std::string_view text, bool pluggable) {
  UiScript script;
  // Counts every line, blank and '#' ones too, so an error's number is its line in the file,
  // counted from 1.
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == text.npos ? std::string_view() : text.substr(end + 1);
    ++number;
    // A line of only '\r' gives npos, and npos + 1 wraps to 0, leaving the line empty.
    line = TrimBlanks(line.substr(0, line.find_last_not_of('\r') + 1));
    if (line.empty() || line.front() == '#') continue;
    const size_t split = line.find_first_of(kBlanks);
    const std::string_view command = line.substr(0, split);
    const std::string_view argument =
        split == line.npos ? std::string_view() : TrimBlanks(line.substr(split));
    UiScriptStep step;
    step.line = number;
    // The steps before the faulty line stay in the returned script alongside the error.
    if (auto reason = ParseStep(command, argument, pluggable, step)) {
      script.error = UiScriptError{number, *reason};
      return script;
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace mousecfg
