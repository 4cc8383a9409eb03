#pragma once
// The configuration exchange file (".Mouse.Config"): a device's MouseConfig.json with the
// top-level key "MouseName" added, the UTF-16 code units of the device it came from. An import
// is accepted only into a device of the same name (ASCII letters compared without case).
#include <filesystem>
#include <string>

#include "platform/dialogs/dialogs.h"

namespace mousecfg {

inline constexpr const char* kExchangeNameKey = "MouseName";
inline constexpr const char* kExchangeFilterName = "Config Flie(*.Mouse.Config)";
inline constexpr const char* kExchangeFilterPattern = "*.Mouse.Config";
inline constexpr const char* kExchangeDefaultExtension = "Config";

// What the user sees: the dialogs, the message boxes, the texts of the refusal message (the
// language texts "Error", "ImportErr" and "MessageOK") and the dialogs' titles ("Export",
// "Import").
struct ConfigExchangeUi {
  FileDialogs& dialogs;
  MessageBoxes& messages;
  CWindowWnd* owner = nullptr;
  std::string errorTitle;
  std::string errorText;
  std::string okText;
  std::string exportTitle = "Export";
  std::string importTitle = "Import";
};

// Asks for a file and writes the configuration file as last saved, named for deviceName.
// 1 when the exchange file was written; 0 when the dialog was cancelled (silently) or the
// configuration cannot be read or the file cannot be written (with the error message).
int ExportMouseConfig(const ConfigExchangeUi& ui, const std::string& deviceName,
                      const std::filesystem::path& configFile);

// Asks for an exchange file and, when it reads as a configuration of a device named deviceName,
// writes that configuration over configFile, its values brought into range as a load brings them.
// 1 when written. 0 when nothing was imported: silently for a cancelled dialog, with the error
// message otherwise (also for a file that cannot be read). The configuration file is untouched by
// every failure.
int ImportMouseConfig(const ConfigExchangeUi& ui, const std::string& deviceName,
                      const std::filesystem::path& configFile);

}  // namespace mousecfg
