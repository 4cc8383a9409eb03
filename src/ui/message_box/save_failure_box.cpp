/*
 * Formats and shows the save-failure box. SaveFailureMessage joins the text, the file and the
 * reason, and ShowSaveFailure passes the result to the modeless box with the texts' title and OK
 * caption.
 */
#include "ui/message_box/save_failure_box.h"

namespace mousecfg {

std::string SaveFailureMessage(const SaveFailureTexts& texts, const std::filesystem::path& file,
                               const std::string& reason) {
  return texts.text + "\n" + file.string() + ": " + reason;
}

void ShowSaveFailure(MessageBoxes& boxes, CWindowWnd* owner, const SaveFailureTexts& texts,
                     const std::filesystem::path& file, const std::string& reason) {
  boxes.ShowMessageBoxModeless(owner, texts.title, SaveFailureMessage(texts, file, reason), 0, texts.ok);
}

}  // namespace mousecfg
