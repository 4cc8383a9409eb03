#pragma once
// The box that tells the user a change could not be saved: a failed save must not look like a saved
// one, so the file and the system's reason are shown in the modeless error box. UI thread.
#include <filesystem>
#include <string>

#include "platform/dialogs/dialogs.h"

namespace mousecfg {

// The language texts of the box; the English defaults serve until the languages are read.
struct SaveFailureTexts {
  std::string title = "Error";                           // "Error"
  std::string text = "Your change could not be saved.";  // "SaveErr"
  std::string ok = "OK";                                 // "MessageOK"
};

// "<text>\n<file>: <reason>"
std::string SaveFailureMessage(const SaveFailureTexts& texts, const std::filesystem::path& file,
                               const std::string& reason);

void ShowSaveFailure(MessageBoxes& boxes, CWindowWnd* owner, const SaveFailureTexts& texts,
                     const std::filesystem::path& file, const std::string& reason);

}  // namespace mousecfg
