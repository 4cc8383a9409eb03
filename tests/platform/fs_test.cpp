#include "platform/fs/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/temp_dir.h"

namespace mousecfg {
namespace {

TEST(ProgramFolder, ResolvesFileStylePathsWithCaseInsensitiveFallback) {
  TempDir dir;
  fs::create_directories(dir / "res/MouseVanta/MouseA/Config");
  std::ofstream(dir / "res/MouseVanta/MouseA/Config/DeviceFeature.ini") << "x";
  const ProgramFolder root(dir.path());
  const auto expected = dir / "res/MouseVanta/MouseA/Config/DeviceFeature.ini";
  EXPECT_EQ(root.Resolve("./res/MouseVanta/MouseA/Config/DeviceFeature.ini"), expected);
  EXPECT_EQ(root.Resolve("\\res\\MouseVanta\\MouseA\\Config\\DeviceFeature.ini"), expected);
  EXPECT_EQ(root.Resolve("res/mousevanta/MOUSEA/config/devicefeature.INI"), expected);
  // Nothing matches: the exact path is given so a writer can create it.
  EXPECT_EQ(root.Resolve("./res/Set.ini"), dir / "res/Set.ini");
  EXPECT_EQ(NormalizeSeparators("a\\b/c"), "a/b/c");
}

TEST(AtomicWriteFile, ReplacesContentAndKeepsTheOldFileWhenWritingFails) {
  TempDir dir;
  const auto file = dir / "MouseConfig.json";
  ASSERT_TRUE(AtomicWriteFile(file, "first"));
  ASSERT_TRUE(AtomicWriteFile(file, "second"));
  EXPECT_EQ(ReadWholeFile(file), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  if (::geteuid() != 0) {  // root writes into read-only folders anyway
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(AtomicWriteFile(file, "third"));
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(ReadWholeFile(file), "second");
  }
  EXPECT_FALSE(AtomicWriteFile(dir / "missing" / "x", "y"));
  EXPECT_FALSE(ReadWholeFile(dir / "missing" / "x").has_value());
}

}  // namespace
}  // namespace mousecfg
