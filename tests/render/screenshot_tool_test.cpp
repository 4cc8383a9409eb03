// build/tools/screenshot on our own skins and on the DuiLib sample skins (read where they lie).
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <set>

#include "render_test_support.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

namespace fs = std::filesystem;

// The tool's exit status.
int Screenshot(const std::vector<std::string>& args) {
  // Wraps each argument in single quotes so paths with spaces survive the shell, and discards the
  // tool's error output. Returns -1 when the tool did not exit normally, for example when a signal
  // killed it.
  std::string command = MOUSECFG_SCREENSHOT;
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the distinct pixel values of a PNG as 0xAARRGGBB. It converts to ARGB8888 first so
// values compare the same whatever the file's format. A file that fails to load gives an empty
// set.
std::set<Uint32> PixelValues(const fs::path& png) {
  std::set<Uint32> values;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return values;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      values.insert(static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x]);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(loaded);
  return values;
}

// Returns the whole file as bytes, or an empty string when it cannot be opened.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScreenshotToolTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartDrawingOrFail(); }
  TempDir dir;
};

// Two runs of one skin, including non-Latin text, must write byte-identical, non-empty PNGs.
TEST_F(ScreenshotToolTest, TheSameSkinGivesTheSameBytes) {
  std::ofstream(dir / "skin.xml") << R"(<Window size="120,60"><VerticalLayout bkcolor="#FF336699">
      <Button text="Hello 你好" textcolor="#FFFFFFFF"/><Edit text="42"/></VerticalLayout></Window>)";
  const fs::path skin = dir / "skin.xml";
  ASSERT_EQ(Screenshot({"--resources", dir.path(), skin, dir / "a.png"}), 0);
  ASSERT_EQ(Screenshot({"--resources", dir.path(), skin, dir / "b.png"}), 0);
  EXPECT_FALSE(Bytes(dir / "a.png").empty());
  EXPECT_EQ(Bytes(dir / "a.png"), Bytes(dir / "b.png"));
}

// Only a missing file, malformed XML or an output path that cannot be written exit with 1. A skin
// holding no control still draws and exits with 0.
TEST_F(ScreenshotToolTest, OnlyUnreadableInputOrOutputFails) {
  std::ofstream(dir / "broken.xml") << "<Window><VerticalLayout>";
  std::ofstream(dir / "fragment.xml") << R"(<Window size="30,20"><Font id="0" name="x" size="12"/></Window>)";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exit;
  };
  const Case cases[] = {
      {"missing file", {(dir / "absent.xml").string(), (dir / "o1.png").string()}, 1},
      {"not XML", {(dir / "broken.xml").string(), (dir / "o2.png").string()}, 1},
      {"unwritable PNG", {(dir / "fragment.xml").string(), (dir / "no/such/dir/o3.png").string()}, 1},
      {"a fragment", {(dir / "fragment.xml").string(), (dir / "o4.png").string()}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Screenshot(c.args), c.exit) << c.name;
  // With no control to draw, the fragment's picture holds a single colour.
  EXPECT_EQ(PixelValues(dir / "o4.png").size(), 1u);  // a bare background
}

// Each sample skin must draw plainly and outlined. Outlined output must hold at least two colours
// unless the skin is listed as holding no control.
TEST_F(ScreenshotToolTest, EverySampleSkinDraws) {
  const fs::path corpus = MOUSECFG_SKIN_CORPUS;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no sample skins at " << corpus;
  // Skins that hold no control at all, so their outline has nothing to frame.
  const std::set<std::string> noControl = {
      "duilib.duilib__bin__scrollbar.xml",                    // <Default> and <Image> only
      "libyyu.myduilib__skin__ymusic__xml__scrollbar.xml",    // <Default> and <Image> only
      "xfcanyue.DuiLib_DuiEditor__bin__skin__config.xml",     // <Font>, <Default>, <Style> only
      "libyyu.myduilib__skin__ymusic__xml__style003.xml",     // <Style> only
      "libyyu.myduilib__skin__ymusic__xml__font-config.xml",  // <Font> only
      "libyyu.myduilib__skin__ymusic__xml__config.xml",       // includes of files not among the samples
  };
  int drawn = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (entry.path().extension() != ".xml") continue;
    const std::string name = entry.path().filename().string();
    const fs::path plain = dir / (name + ".png");
    const fs::path outlined = dir / (name + ".outline.png");
    EXPECT_EQ(Screenshot({entry.path().string(), plain.string()}), 0) << name;
    // Checks existence before reading the size, because std::filesystem::file_size throws on a
    // missing file; a missing output counts as size 0.
    EXPECT_GT(fs::exists(plain) ? fs::file_size(plain) : 0, 0u) << name;
    EXPECT_EQ(Screenshot({entry.path().string(), outlined.string(), "--outline"}), 0) << name;
    if (!noControl.count(name)) {
      EXPECT_GE(PixelValues(outlined).size(), 2u) << name;
    }
    ++drawn;
  }
  // Fails when the folder exists but holds no .xml file.
  EXPECT_GT(drawn, 0);
}

}  // namespace
}  // namespace mousecfg
