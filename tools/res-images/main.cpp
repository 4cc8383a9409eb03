// res-images SOURCES OUT [RES]
// Draws the program's images from the SVG sources written for it: SOURCES is the folder holding
// images.txt and svg/, OUT the resource tree to write into (res/, or an empty folder to compare
// with it), RES the resource tree whose page layout descriptions are read (OUT when not given).
// Each line of images.txt names a source, where it goes and its size; a source is drawn once per
// skin in that skin's colours ("{{text}}", "{{ground}}", "{{accent}}", "{{select}}" and the other
// names of kSkins stand for them) or once for both skins. "<!--include FILE-->" in a
// source takes in another file of svg/. rsvg-convert draws them, started with an argument vector.
// The source "@spinner" is the busy indicator, drawn here as an animated GIF. The source "@pages"
// draws the three page images of the layout description OUTPUT names (page_images.h), each
// WIDTH x HEIGHT, the description's page size.
// Exit status 0 only when every image was drawn.
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "page_images.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "spinner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Palette {
  const char* folder;  // under OUT; empty for images both skins share
  std::vector<std::pair<std::string, std::string>> colours;
};

// The skins' colours; the shared images use colours that read on both grounds.
const Palette kSkins[] = {
    {"res_black",
     {{"text", "#EDEDED"},
      {"muted", "#B0B0B8"},
      {"ground", "#18191D"},
      {"panel", "#202127"},
      {"field", "#2C2D33"},
      {"accent", "#4F7BF0"},
      {"fieldhot", "#383A42"},
      {"fieldpushed", "#232429"},
      {"line", "#3E4048"},
      {"hover", "rgba(255,255,255,0.09)"},
      {"hoverline", "rgba(255,255,255,0.14)"},
      {"press", "rgba(0,0,0,0.25)"},
      {"pressline", "rgba(79,123,240,0.7)"},
      {"dim", "rgba(24,25,29,0.55)"},
      {"accentfill", "#2F5FD8"},
      {"accenthot", "#3566E0"},
      {"accentpushed", "#2752C0"},
      {"accentdim", "#2C3B66"},
      {"knob", "#EDEDED"},
      {"rail", "#3A3B42"},
      {"thumb", "#5A5C66"},
      {"thumbhot", "#7A7D88"},
      {"danger", "#C42B1C"},
      {"dangerpushed", "#A32418"},
      {"select", "#2F5FD8"}}},
    {"res_white",
     {{"text", "#1E1F24"},
      {"muted", "#5C5F6A"},
      {"ground", "#F4F5F7"},
      {"panel", "#FFFFFF"},
      {"field", "#E3E5EA"},
      {"accent", "#2F5FD8"},
      {"fieldhot", "#DADDE3"},
      {"fieldpushed", "#D3D6DD"},
      {"line", "#C4C7CF"},
      {"hover", "rgba(0,0,0,0.04)"},
      {"hoverline", "rgba(0,0,0,0.12)"},
      {"press", "rgba(0,0,0,0.05)"},
      {"pressline", "rgba(47,95,216,0.65)"},
      {"dim", "rgba(244,245,247,0.6)"},
      {"accentfill", "#2F5FD8"},
      {"accenthot", "#2A56C6"},
      {"accentpushed", "#2248AE"},
      {"accentdim", "#A9BCEB"},
      {"knob", "#FFFFFF"},
      {"rail", "#D5D8DF"},
      {"thumb", "#A0A3AD"},
      {"thumbhot", "#7E828E"},
      {"danger", "#C42B1C"},
      {"dangerpushed", "#A32418"},
      {"select", "#2F5FD8"}}},
};
const Palette kShared = {"", {{"text", "#8A8D96"}, {"muted", "#8A8D96"}, {"accent", "#2F5FD8"}}};

struct Image {
  std::string source;
  bool perSkin = false;
  std::string output;
  int width = 0;
  int height = 0;
};

bool ReadImages(const fs::path& list, std::vector<Image>& images) {
  const std::optional<std::string> text = mousecfg::ReadWholeFile(list);
  if (!text) {
    std::cerr << "res-images: cannot read " << list << '\n';
    return false;
  }
  for (const std::string& raw : mousecfg::SplitString(*text, "\n")) {
    const std::string line = mousecfg::Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Image image;
    std::string scope;
    if (!(words >> image.source >> scope >> image.output >> image.width >> image.height) ||
        (scope != "skin" && scope != "shared")) {
      std::cerr << "res-images: cannot read the line \"" << line << "\"\n";
      return false;
    }
    image.perSkin = scope == "skin";
    images.push_back(image);
  }
  return true;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The source with its includes taken in and its colour names replaced.
std::optional<std::string> Expand(const fs::path& svgFolder, const std::string& file,
                                  const Palette& palette) {
  std::optional<std::string> text = mousecfg::ReadWholeFile(svgFolder / file);
  if (!text) return std::nullopt;
  const std::string includeMark = "<!--include ";
  for (size_t at = text->find(includeMark); at != std::string::npos; at = text->find(includeMark, at)) {
    const size_t end = text->find("-->", at);
    if (end == std::string::npos) return std::nullopt;
    const std::string name =
        mousecfg::Trim(text->substr(at + includeMark.size(), end - at - includeMark.size()));
    const std::optional<std::string> part = mousecfg::ReadWholeFile(svgFolder / name);
    if (!part) return std::nullopt;
    text->replace(at, end + 3 - at, *part);
  }
  for (const auto& [name, colour] : palette.colours) *text = ReplaceAll(*text, "{{" + name + "}}", colour);
  return text;
}

// Runs the program with the words as they are, no shell between; true when it exited with 0.
bool Run(const std::vector<std::string>& argv) {
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, words[0], nullptr, nullptr, words.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ColourOf(const Palette& palette, const std::string& name) {
  for (const auto& [key, colour] : palette.colours)
    if (key == name) return colour;
  return "#000000";
}

// Writes the SVG text beside target and has rsvg-convert draw it there, width x height.
bool Render(const std::string& svg, const fs::path& target, int width, int height) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  const fs::path expanded = target.string() + ".svg";
  if (!mousecfg::AtomicWriteFile(expanded, svg)) {
    std::cerr << "res-images: cannot write " << expanded << '\n';
    return false;
  }
  const bool drawn = Run({"rsvg-convert", "--width", std::to_string(width), "--height",
                          std::to_string(height), "--output", target.string(), expanded.string()});
  fs::remove(expanded, ec);
  if (!drawn) std::cerr << "res-images: rsvg-convert did not draw " << target << '\n';
  return drawn;
}

// The page images of the layout description image.output of the skin, read under res.
bool DrawPages(const fs::path& res, const Image& image, const Palette& palette, const fs::path& out) {
  const fs::path layout = res / palette.folder / image.output;
  const std::optional<std::string> text = mousecfg::ReadWholeFile(layout);
  if (!text) {
    std::cerr << "res-images: cannot read " << layout << '\n';
    return false;
  }
  std::string error;
  const auto pages = res_images::DrawPages(
      *text, [&](const std::string& name) { return ColourOf(palette, name); }, image.width, image.height,
      &error);
  if (!pages) {
    std::cerr << "res-images: " << layout << ": " << error << '\n';
    return false;
  }
  bool allDrawn = true;
  for (const res_images::PageSvg& page : *pages)
    allDrawn = Render(page.svg, out / palette.folder / page.file, image.width, image.height) && allDrawn;
  return allDrawn;
}

bool Draw(const fs::path& sources, const fs::path& res, const Image& image, const Palette& palette,
          const fs::path& out) {
  if (image.source == "@pages") return DrawPages(res, image, palette, out);
  const fs::path target = out / palette.folder / image.output;
  if (image.source == "@spinner") {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const bool written = res_images::WriteGif(
        target,
        res_images::DrawSpinner(image.width, ColourOf(palette, "accent"), ColourOf(palette, "muted")));
    if (!written) std::cerr << "res-images: cannot write " << target << '\n';
    return written;
  }
  const std::optional<std::string> svg = Expand(sources / "svg", image.source, palette);
  if (!svg) {
    std::cerr << "res-images: cannot read " << image.source << " or a file it includes\n";
    return false;
  }
  return Render(*svg, target, image.width, image.height);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: res-images SOURCES OUT [RES]\n";
    return 2;
  }
  const fs::path sources = argv[1];
  const fs::path out = argv[2];
  const fs::path res = argc == 4 ? argv[3] : out;
  std::vector<Image> images;
  if (!ReadImages(sources / "images.txt", images)) return 1;
  bool allDrawn = true;
  for (const Image& image : images) {
    if (!image.perSkin) {
      allDrawn = Draw(sources, res, image, kShared, out) && allDrawn;
      continue;
    }
    for (const Palette& skin : kSkins) allDrawn = Draw(sources, res, image, skin, out) && allDrawn;
  }
  return allDrawn ? 0 : 1;
}
