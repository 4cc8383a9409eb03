/*
 * Holds the installed clipboard functions and a fallback string in function-local statics made on
 * first use. Getting and setting each use the installed function when there is one and the
 * process's own string otherwise.
 */
#include "platform/dui/clipboard.h"

namespace mousecfg {

namespace {
ClipboardAccess& Access() {
  static ClipboardAccess access;
  return access;
}
std::string& OwnText() {
  static std::string text;
  return text;
}
}  // namespace

void SetClipboardAccess(ClipboardAccess access) { Access() = std::move(access); }

std::string GetClipboardText() { return Access().get ? Access().get() : OwnText(); }

void SetClipboardText(const std::string& utf8) {
  if (Access().set)
    Access().set(utf8);
  else
    OwnText() = utf8;
}

}  // namespace mousecfg
