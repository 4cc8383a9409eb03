#pragma once
// The texts of the version window's boxes and of its version line, from the language file's tables
// (the last text of an id counts); an id the file lacks keeps the text below.
#include <string>
#include <string_view>

#include "ui/language_codes.h"

namespace mousecfg {

struct SoftVersionTexts {
  std::string caption = "提示框";                        // [Macro] "Notice"
  std::string fileMissing = "文件不存在";                // [OthersUI] "VersionFileMissing"
  std::string versionLine = "当前版本%s，最新版本：%s";  // [OthersUI] "VersionLine"
  std::string upgradeMissing = "找不到 Upgrade.exe";     // [OthersUI] "UpgradeNotFound"
  std::string online = "有网";                           // [OthersUI] "NetworkOnline"
  std::string offline = "无网";                          // [OthersUI] "NetworkOffline"

  static SoftVersionTexts From(const LanguageTexts& othersUi, const LanguageTexts& macro);
};

// The version line: the first "%s" of format becomes current, the second newest; nothing else of
// the format is read (a language file's "%n" stays text).
std::string FormatVersionLine(std::string_view format, std::string_view current, std::string_view newest);

}  // namespace mousecfg
