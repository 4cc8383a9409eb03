/*
 * Stands in for every message box by printing "mousecfg: box: title: text" on the standard error
 * stream. Each call returns at once without waiting for an answer, ignoring the owner, skin and
 * button texts.
 */
#include "app/stderr_message_boxes.h"

#include <iostream>

namespace mousecfg {
namespace {

void Print(const std::string& title, const std::string& text) {
  std::cerr << "mousecfg: box: " << title << ": " << text << std::endl;
}

}  // namespace

int StderrMessageBoxes::ShowMessageBox(CWindowWnd*, const std::string& title, const std::string& text,
                                       MessageBoxSkin, const std::string&, const std::string&) {
  Print(title, text);
  return 0;
}

void StderrMessageBoxes::ShowMessageBoxModeless(CWindowWnd*, const std::string& title,
                                                const std::string& text, int, const std::string&) {
  Print(title, text);
}

int StderrMessageBoxes::SystemMessageBox(CWindowWnd*, const std::string& text, const std::string& caption) {
  Print(caption, text);
  return 1;
}

}  // namespace mousecfg
