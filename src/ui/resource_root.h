#pragma once
// ResourceRoot: "./" followed by the current skin folder ([Config] "ResPath" of the start-up
// description, e.g. "./res/res_black"). Page layouts ("/Home/Home.json") and the skin-folder
// names handed to the pages are built as this text plus a path. The program entry makes the
// one object and sets it before the main window exists; the skin toggle replaces the folder.
// UI thread only.
#include <string>
#include <string_view>

namespace mousecfg {

class ResourceRoot {
 public:
  explicit ResourceRoot(std::string_view skinFolder = {}) { SetSkinFolder(skinFolder); }

  const std::string& Text() const { return text_; }
  // The part behind the first "/": the skin folder itself.
  std::string SkinFolder() const { return text_.substr(text_.find('/') + 1); }
  void SetSkinFolder(std::string_view folder) { text_ = "./" + std::string(folder); }
  // The text followed by a path such as "/Home/Home.json".
  std::string Join(std::string_view path) const { return text_ + std::string(path); }

 private:
  std::string text_;
};

}  // namespace mousecfg
