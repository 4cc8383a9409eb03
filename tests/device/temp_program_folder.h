#pragma once
// A program folder in a fresh temporary directory, removed again by the destructor.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <unistd.h>

#include "platform/fs/fs.h"

namespace mousecfg {

class TempProgramFolder {
 public:
  TempProgramFolder() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("mousecfg-device-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "res/Home/Icons");
  }
  ~TempProgramFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  const fs::path& Root() const { return root_; }
  ProgramFolder Folder() const { return ProgramFolder(root_); }
  fs::path operator/(std::string_view relative) const { return root_ / relative; }

  void Write(std::string_view relative, std::string_view content) const {
    fs::create_directories((root_ / relative).parent_path());
    ASSERT_TRUE(AtomicWriteFile(root_ / relative, content));
  }

 private:
  fs::path root_;
};

}  // namespace mousecfg
