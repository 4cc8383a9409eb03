#pragma once
// A program folder in a fresh temporary directory, removed again by the destructor.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/fs/fs.h"
#include "support/temp_dir.h"

namespace mousecfg {

class TempProgramFolder {
 public:
  TempProgramFolder() { fs::create_directories(Root() / "res/Home/Icons"); }

  const fs::path& Root() const { return dir_.path(); }
  ProgramFolder Folder() const { return ProgramFolder(Root()); }
  fs::path operator/(std::string_view relative) const { return Root() / relative; }

  void Write(std::string_view relative, std::string_view content) const {
    fs::create_directories((Root() / relative).parent_path());
    ASSERT_TRUE(AtomicWriteFile(Root() / relative, content));
  }

 private:
  TempDir dir_;
};

}  // namespace mousecfg
