/*
 * Registers pairs in which the program side drives the macro store, the mouse configuration record
 * or the skin builder, and the baseline does the plainest file work of the same job: dump or parse
 * JSON, decode .dat records, parse skin XML. Costly fixtures sit behind a shared holder that both
 * bodies of a pair capture, and the first body that runs builds them, so a filtered-out pair never
 * builds them. PrintFileOpens counts the opens of two loading calls.
 */
#include "bench/file_pairs.h"

#include <cctype>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "bench/sample_device.h"
#include "device/input/key_led_maps.h"
#include "macro/document/macro_json.h"
#include "macro/exchange/dat_record.h"
#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"
#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "support/temp_dir.h"

namespace mousecfg::bench {
namespace {

const fs::path kSampleDat = fs::path(MOUSECFG_SOURCE_FIXTURES) / "macro/sample.dat";

// A macro store in a program folder of its own, with no document yet.
struct StoreFolder {
  // The store starts with no document, so the folder its document goes in is made here, before any
  // save writes into it.
  StoreFolder() { fs::create_directories(store.DocumentPath().parent_path()); }
  TempDir dir;
  FakeFileDialogs dialogs;
  FakeMessageBoxes boxes;
  // Declared after dir, dialogs and boxes, so those members are constructed first; the store is
  // given the folder and both fakes.
  MacroStore store{ProgramFolder(dir.path()), dialogs, boxes};
};

// A macro whose every step is used.
MacroItem FullMacro(int n) {
  // The guid and name follow n, and the name's letter wraps every 26 macros, so macro 27 is named
  // "macro B".
  MacroItem macro{
      "{GUID-" + std::to_string(n) + "}", u"macro " + std::u16string(1, u'A' + n % 26), {}, 0, {}};
  MacroRecord& body = macro.body;
  body.macRpt = 1;
  for (int step = 0; step < MaxMacroSteps; ++step) {
    // Steps alternate KeyDown and KeyUp, key values cycle from 4 to 29 and delays grow by 1 from
    // 10, so no step is left empty.
    body.macSta[step] = step % 2 ? MacroStepState::KeyUp : MacroStepState::KeyDown;
    body.macVal[step] = static_cast<uint8_t>(4 + step % 26);
    body.macDly[step] = static_cast<uint32_t>(10 + step);
  }
  body.num = MaxMacroSteps;
  return macro;
}

// The macro document of one group of count full macros, saved and loaded by the store.
struct MacroDocument {
  explicit MacroDocument(int count) {
    Json macros = Json::array();
    for (int n = 0; n < count; ++n) macros.push_back(MacroObjectJson(FullMacro(n)));
    json = {{"MacroGrpInfo", Json::array({{{"GrpGuid", "{GROUP}"},
                                           {"GrpName", UnitArrayJson(u"bench")},
                                           {"MacroInfo", std::move(macros)}}})}};
    // The document is written first and then loaded, so the store holds the same macros that json
    // holds.
    AtomicWriteFile(folder.store.DocumentPath(), DumpJson(json));
    folder.store.LoadConfig();
  }
  StoreFolder folder;
  Json json;
};

// sample.dat's records repeated and renumbered 0..count-1.
std::string DatFile(int count) {
  const IniSnapshot sample = IniSnapshot::Read(kSampleDat);
  std::vector<std::string> records;
  for (const auto& [key, value] : sample.Section("Macros"))
    if (key != "macroNum") records.push_back(value);
  std::string text = "[Init]\nDAT_VER=3\nMacMd5=0\n\n[Macros]\nmacroNum=" + std::to_string(count) + "\n";
  // Records cycle through the sample's: with 3 sample records and a count of 10, entries 0 to 9
  // take records 0,1,2,0,1,2,0,1,2,0.
  for (int n = 0; n < count; ++n) text += std::to_string(n) + "=" + records[n % records.size()] + "\n";
  return text;
}

// The least an import needs: each record's text found in the file's text and decoded.
size_t DecodeEveryRecord(std::string_view text, const MacroStore& store) {
  const auto toUsage = [&store](uint8_t key) { return store.VirtualKeyToHidUsage(key); };
  size_t decoded = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    // Only a line that starts with a digit and has '=' after its first character counts as a
    // record, so the section headers and the DAT_VER, MacMd5 and macroNum lines are passed over.
    if (equals != std::string_view::npos && equals > 0 && std::isdigit(static_cast<unsigned char>(line[0]))) {
      benchmark::DoNotOptimize(DecodeDatRecord(line.substr(equals + 1), toUsage));
      ++decoded;
    }
    // On the last line, end equals text.size(), so start moves past the end and the loop stops.
    start = end + 1;
  }
  return decoded;
}

void RegisterMacroDocument(SideBySide& pairs, bool smoke) {
  // Both bodies copy this shared holder, so they share one document, which made builds on its
  // first call from whichever body runs first.
  auto document = std::make_shared<std::unique_ptr<MacroDocument>>();
  const int count = smoke ? 10 : 1000;
  const auto made = [document, count]() -> MacroDocument& {
    if (!*document) *document = std::make_unique<MacroDocument>(count);
    return **document;
  };
  pairs.Pair(
      "macro_save",
      [made](benchmark::State& state) {
        MacroStore& store = made().folder.store;
        for (auto _ : state)
          if (!store.SaveConfig()) state.SkipWithError("the macro document was not saved");
      },
      [made](benchmark::State& state) {
        MacroDocument& doc = made();
        const fs::path path = doc.folder.store.DocumentPath();
        for (auto _ : state)
          if (!AtomicWriteFile(path, doc.json.dump(4))) state.SkipWithError("the document was not written");
      },
      {.single = !smoke});
  pairs.Pair(
      "macro_load",
      [made, count](benchmark::State& state) {
        MacroStore& store = made().folder.store;
        for (auto _ : state) {
          store.LoadConfig();
          // Each load is checked against the single group of count macros that MacroDocument
          // wrote.
          if (store.Groups().size() != 1 || store.Groups()[0].macros.size() != static_cast<size_t>(count))
            state.SkipWithError("the macro document was not loaded whole");
        }
      },
      [made](benchmark::State& state) {
        const fs::path path = made().folder.store.DocumentPath();
        for (auto _ : state) {
          const auto text = ReadWholeFile(path);
          if (!text) state.SkipWithError("the macro document cannot be read");
          benchmark::DoNotOptimize(Json::parse(*text));
        }
      },
      {.single = !smoke});
}

void RegisterMouseConfig(SideBySide& pairs) {
  auto device = std::make_shared<std::unique_ptr<SampleDeviceCopy>>();
  const auto made = [device]() -> SampleDeviceCopy& {
    if (!*device) *device = std::make_unique<SampleDeviceCopy>();
    return **device;
  };
  pairs.Pair(
      "mouse_config",
      [made](benchmark::State& state) {
        SampleDeviceCopy& sample = made();
        MouseConfigRecord& record = sample.model.record;
        if (record.keyMaps.empty()) state.SkipWithError("the sample MouseConfig.json did not load");
        for (auto _ : state) {
          // Each iteration loads from the copy's folder and saves back to its MouseConfig.json.
          record.Load(sample.model.deviceFolder);
          record.Save(sample.ConfigFile());
        }
      },
      [made](benchmark::State& state) {
        const fs::path file = made().ConfigFile();
        for (auto _ : state) {
          const auto text = ReadWholeFile(file);
          if (!text || !AtomicWriteFile(file, Json::parse(*text).dump(4)))
            state.SkipWithError("MouseConfig.json was not read and written");
        }
      });
}

void RegisterDatImports(SideBySide& pairs, bool smoke, std::vector<std::string>& names) {
  for (const int records : {10, 50, 200}) {
    const std::string name = "dat_" + std::to_string(records);
    // Each size gets its own store folder, so an import of one size never meets another size's
    // groups.
    auto folder = std::make_shared<StoreFolder>();
    const fs::path file = folder->dir.path() / ("import" + std::to_string(records) + ".dat");
    // A smoke run writes 10 records into every file, whatever its name says.
    AtomicWriteFile(file, DatFile(smoke ? 10 : records));
    pairs.Pair(
        name,
        [folder, file](benchmark::State& state) {
          for (auto _ : state) {
            // Queues the fake file dialog's answer naming this file before each import.
            folder->dialogs.answers.push_back(FileDialogResult{file, 1});
            if (!folder->store.ImportGroup(0, nullptr)) state.SkipWithError("the .dat file was not imported");
            state.PauseTiming();
            folder->store.DeleteGroup(0);  // each import starts from the same document
            state.ResumeTiming();
          }
        },
        [folder, file](benchmark::State& state) {
          for (auto _ : state) {
            const auto text = ReadWholeFile(file);
            if (!text || DecodeEveryRecord(*text, folder->store) == 0)
              state.SkipWithError("no record decoded");
          }
        });
    names.push_back(name);
  }
}

// The largest skin of the default skin folder.
fs::path LargestSkin() {
  fs::path largest;
  std::uintmax_t size = 0;
  // Only .xml files of res_black count. A strictly larger size replaces the pick, so of two equal
  // sizes the one met first stays; with no .xml file the path comes back empty.
  for (const auto& entry : fs::directory_iterator(fs::path(MOUSECFG_SOURCE_RES) / "res_black"))
    if (entry.path().extension() == ".xml" && entry.file_size() > size) {
      size = entry.file_size();
      largest = entry.path();
    }
  return largest;
}

// Parses a skin file and, as the build does, every file its Include elements name (resolved in
// the skin's folder; one that cannot be read is skipped, as the build skips it): the least a
// build of the skin reads.
bool ParseSkinWithIncludes(const fs::path& file, int depth = 0) {
  // Includes are followed at most 16 levels deep, so a skin that includes itself still ends.
  constexpr int kMaxIncludeDepth = 16;
  pugi::xml_document document;
  if (!document.load_file(file.c_str())) return false;
  // The lambda is held in a std::function so that it can call itself for nested elements.
  const std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& node) {
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      // Elements other than Include are descended into; an Include's own children are not walked,
      // only the file it names.
      if (!EqualsIgnoreCase(child.name(), "Include")) {
        walk(child);
        continue;
      }
      const std::string_view source = child.attribute("source").value();
      // A nested file's parse result is dropped, and only the top file's load decides the return
      // value.
      if (!source.empty() && depth < kMaxIncludeDepth)
        ParseSkinWithIncludes(file.parent_path() / source, depth + 1);
    }
  };
  walk(document);
  return true;
}

void RegisterSkin(SideBySide& pairs) {
  const fs::path skin = LargestSkin();
  pairs.Pair(
      "skin",
      [skin](benchmark::State& state) {
        // The resource path is set before building so the skin's file name resolves in its own
        // folder.
        CPaintManagerUI::SetResourcePath(skin.parent_path());
        for (auto _ : state) {
          // A fresh manager and builder each iteration make every iteration a whole build, with
          // layout included.
          CPaintManagerUI manager;
          CDialogBuilder builder;
          CControlUI* root = builder.Create(skin.filename().string(), nullptr, &manager);
          if (!root) state.SkipWithError(("the skin was not built: " + builder.GetLastError()).c_str());
          manager.AttachDialog(root);
          manager.EnsureLayout();
        }
      },
      [skin](benchmark::State& state) {
        for (auto _ : state)
          if (!ParseSkinWithIncludes(skin))
            state.SkipWithError("the skin or a file it includes cannot be parsed");
      });
}

}  // namespace

std::vector<std::string> RegisterFilePairs(SideBySide& pairs, bool smoke) {
  // The fixed names come first and RegisterDatImports appends dat_10, dat_50 and dat_200, which
  // fixes the print order.
  std::vector<std::string> names{"macro_save", "macro_load", "mouse_config", "skin"};
  RegisterMacroDocument(pairs, smoke);
  RegisterMouseConfig(pairs);
  RegisterSkin(pairs);
  RegisterDatImports(pairs, smoke, names);
  return names;
}

void PrintFileOpens(FigureLines& lines) {
  constexpr double kOnePerFile = 1;
  const auto opensOf = [](const std::function<void()>& call) {
    // Opens are counted as the change in ReadWholeFileOpenCount across the call: a rise from 7 to
    // 8 reads as one open.
    const std::uint64_t before = ReadWholeFileOpenCount();
    call();
    return static_cast<double>(ReadWholeFileOpenCount() - before);
  };
  KeyAndLedMaps maps;
  lines.Goal("opens_key_maps", opensOf([&] { maps.LoadKeyAndLedMaps(kSampleDevice); }), kOnePerFile,
             " per file");
  MouseConfigRecord record;
  record.chipIndex = kSampleChip;
  lines.Goal("opens_features", opensOf([&] { record.LoadDeviceFeatures(kSampleDevice); }), kOnePerFile,
             " per file");
}

}  // namespace mousecfg::bench
