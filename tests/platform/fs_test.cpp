#include "platform/fs/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "platform/fs/file_sink.h"
#include "platform/fs/file_stamp.h"
#include "platform/fs/json_save.h"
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

TEST(ReadFile, ReadsWholeFilesAndFailsForWhatCannotBeRead) {
  TempDir dir;
  const std::string text = std::string(100000, 'x') + std::string("\0end", 4);
  ASSERT_TRUE(AtomicWriteFile(dir / "skin.xml", text));
  ASSERT_TRUE(AtomicWriteFile(dir / "empty.xml", ""));
  EXPECT_EQ(ReadRegularFile(dir / "skin.xml"), text);
  EXPECT_EQ(ReadRegularFile(dir / "empty.xml"), "");
  EXPECT_FALSE(ReadRegularFile(dir.path()).has_value());
  EXPECT_FALSE(ReadRegularFile("/dev/zero").has_value());
  EXPECT_FALSE(ReadRegularFile(dir / "missing.xml").has_value());

  // The whole-file reader reads what gives no size to its end, and counts each file it opens.
  const std::uint64_t opened = ReadWholeFileOpenCount();
  EXPECT_EQ(ReadWholeFile(dir / "skin.xml"), text);
  EXPECT_NE(ReadWholeFile("/proc/self/status").value_or("").find("Name:"), std::string::npos);
  EXPECT_FALSE(ReadWholeFile(dir.path()).has_value());
  EXPECT_FALSE(ReadWholeFile(dir / "missing.xml").has_value());
  EXPECT_EQ(ReadWholeFileOpenCount() - opened, 3u);
}

TEST(FileStamp, StaysWhileTheFileIsUntouchedAndChangesWithEverySave) {
  TempDir dir;
  const auto file = dir / "DeviceFeature.ini";
  EXPECT_FALSE(StampOfFile(file).has_value());
  ASSERT_TRUE(AtomicWriteFile(file, "[KEYMAP]\nK1_MAP=1\n"));
  const auto first = StampOfFile(file);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(StampOfFile(file), first);
  ReadWholeFile(file);
  EXPECT_EQ(StampOfFile(file), first);
  // The same bytes saved again are another file.
  ASSERT_TRUE(AtomicWriteFile(file, "[KEYMAP]\nK1_MAP=1\n"));
  EXPECT_NE(StampOfFile(file), first);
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

TEST(AtomicWriteFile, APieceByPieceSaveWritesEveryPieceOrKeepsTheOldFile) {
  TempDir dir;
  const auto file = dir / "macroConfig.json";
  const std::string large(200000, 'x');  // beyond the write buffer
  ASSERT_TRUE(AtomicWriteFileFrom(file, [&](FileSink& sink) {
    sink.Write("a");
    sink.Write(large);
    sink.Write("b");
  }));
  EXPECT_EQ(ReadWholeFile(file), "a" + large + "b");
  EXPECT_FALSE(AtomicWriteFileFrom(file, [](FileSink& sink) {
    sink.Write("half");
    throw std::runtime_error("the document went away");
  }));
  EXPECT_EQ(ReadWholeFile(file), "a" + large + "b");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicWriteJson, SavesTheDocumentsTextAndKeepsTheOldFileWhenItCannotBeWritten) {
  TempDir dir;
  const auto file = dir / "MouseConfig.json";
  nlohmann::json document = {{"b", {1, 2, {{"z", "\xff"}}}}, {"a", std::string(100000, 'y')}};
  ASSERT_TRUE(AtomicWriteJson(file, document));
  EXPECT_EQ(ReadWholeFile(file), JsonDocumentText(document));
  EXPECT_EQ(JsonDocumentText({{"k", {1}}}), "{\n    \"k\": [\n        1\n    ]\n}");
  EXPECT_FALSE(AtomicWriteJson(dir / "missing" / "x.json", document));
}

TEST(AtomicWriteJson, SavesTheSameTextAsTheLibrarysPrinterForOddValues) {
  using Json = nlohmann::json;
  Json deep = Json::array({1, Json::binary({9})});
  for (int level = 0; level < 200; ++level) deep = Json::array({Json::object({{"d", deep}}), level});
  Json integerArrays = Json::array({1u, -2});  // one at every depth up to past the longest indent
  for (int level = 0; level < 80; ++level)
    integerArrays = Json::object({{"a", Json::array({level, -level, 1u << 31})}, {"d", integerArrays}});
  Json integerRows = Json::array({Json::array({1u, -2})});  // rows of integers, to past the longest indent
  for (int level = 0; level < 80; ++level)
    integerRows = Json::object(
        {{"p", Json::array({Json::array({level, 1u << 31}), Json::array({-level})})}, {"d", integerRows}});
  const std::vector<std::pair<const char*, Json>> cases = {
      {"empty containers",
       {{"o", Json::object()}, {"a", Json::array()}, {"n", {Json::array(), Json::object()}}}},
      {"integers", Json::array({0, -1, 7, std::numeric_limits<int64_t>::min(),
                                std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max()})},
      {"fractions and others", Json::array({0.1, -0.0, 1e300, 2.5e-8, NAN, true, false, nullptr})},
      {"texts needing escapes",
       Json::array({"quote \" and back\\slash", "tab\t line\n\x01\x1f\x7f", "宏 😀", "bad \xff\xc3", ""})},
      {"odd keys", {{"", 1}, {"k\"ey", 2}, {"\xfe", 3}, {"宏", {{"\n", "v"}}}}},
      {"binary", {{"b", Json::binary({1, 2, 255}, 7)}, {"c", Json::binary({})}}},
      {"long plain text", Json::array({std::string(200000, 'x')})},
      {"deep nesting", deep},
      {"integer arrays at every depth", integerArrays},
      {"arrays of integer arrays at every depth", integerRows},
      {"integer rows beside empty, long and other rows",
       Json::array({Json::array({Json::array({1, 2}), Json::array()}),
                    Json::array({Json::array({3}), Json::array({"x"})}),
                    Json::array({Json::array({4}), std::vector<int>(17, 5)})})},
      {"integers beside other values",
       Json::array({Json::array({1, 2.5}), Json::array({3, "x"}), Json::array({4})})},
      {"a lone number", 42},
  };
  TempDir dir;
  for (const auto& [what, document] : cases) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(AtomicWriteJson(dir / "doc.json", document));
    EXPECT_EQ(ReadWholeFile(dir / "doc.json"), JsonDocumentText(document));
  }
}

// Beyond the largest process id the kernel hands out, so no process has it.
constexpr const char* kDeadPid = "4194305";

TEST(AtomicWriteFile, ASaveRemovesTheTemporariesOfItsFileLeftByProcessesThatAreGone) {
  const std::string running = std::to_string(::getppid());  // the program that started the test
  struct Leftover {
    std::string name;
    bool kept;
  };
  const Leftover leftovers[] = {
      {std::string(".MouseConfig.json.tmp") + kDeadPid + ".0", false},
      {std::string(".MouseConfig.json.tmp") + kDeadPid + ".17", false},
      {".MouseConfig.json.tmp99999999999.3", false},  // no process id is that large
      {".MouseConfig.json.tmp" + running + ".0", true},
      {".MouseConfig.json.tmp1.0", true},                     // the init process always runs
      {std::string(".Set.ini.tmp") + kDeadPid + ".0", true},  // another file's: its own save clears it
      {std::string(".MouseConfig.json.tmp") + kDeadPid, true},
      {std::string(".MouseConfig.json.tmp") + kDeadPid + ".x", true},
      {".MouseConfig.json.tmp.0", true},
      {"MouseConfig.json.bak", true},
  };
  TempDir dir;
  for (const Leftover& l : leftovers) std::ofstream(dir / l.name) << "partial";
  ASSERT_TRUE(AtomicWriteFile(dir / "MouseConfig.json", "saved"));
  EXPECT_EQ(ReadWholeFile(dir / "MouseConfig.json"), "saved");
  for (const Leftover& l : leftovers) EXPECT_EQ(fs::exists(dir / l.name), l.kept) << l.name;
}

}  // namespace
}  // namespace mousecfg
