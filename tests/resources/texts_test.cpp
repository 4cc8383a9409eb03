// The English language file (its limits with every other file in language_files_test.cpp): its
// fixed sections, every resource text of the skins in the section
// where its window looks it up, and the palette file of the colour picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "resources/built_skin.h"
#include "ui/language_text_query.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;
using testing::kSkinFolders;

// Every test of this file reads this one English file from the source resources.
const fs::path kEnglish = fs::path(MOUSECFG_SOURCE_RES) / "Language" / "lan_en.ini";

// Collects one section's keys lowercased, so lookups ignore letter case, and two keys differing
// only in case count once.
std::set<std::string> IdsOf(std::string_view section) {
  std::set<std::string> ids;
  for (const IniLine& line : IniReadSection(kEnglish, section)) ids.insert(AsciiLower(line.first));
  return ids;
}

TEST(EnglishTextsTest, NamesTheWindowAndItsFontAndHoldsEverySection) {
  // WindowName and FontName are each read from a section with the same name as the key.
  EXPECT_EQ(IniReadString(kEnglish, "WindowName", "WindowName"), "mousecfg");
  EXPECT_EQ(IniReadString(kEnglish, "FontName", "FontName"), "DejaVu Sans");
  const std::vector<std::string> sections = IniSectionNames(kEnglish);
  for (const char* section : {"OthersUI", "MacroUI", "MouseUI", "Mouse", "Macro", "MacroPopUI", "Controls"})
    EXPECT_NE(std::find(sections.begin(), sections.end(), section), sections.end()) << section;
  // The Controls section must be listed among the sections yet hold no lines.
  EXPECT_TRUE(IniReadSection(kEnglish, "Controls").empty());
}

TEST(EnglishTextsTest, HoldsTheTextsThePagesLookUpByName) {
  struct Case {
    const char* section;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"Mouse",
       {"Json Warn",
        "Tip",
        "OnlyOneKey",
        "Error",
        "ImportErr",
        "MessageOK",
        "MessageCancel",
        "NoDevice",
        "WireLessUnconnectTip",
        "WireLessUnconnectTip1",
        "WireLessUnconnectTip2",
        "WireLessUnconnectTip3",
        "Current DPI Position",
        "Profile1",
        "Profile2",
        "Profile3",
        "Profile4",
        "maxDataWarn",
        "DeviceBusy",
        "ResetErr",
        "Export",
        "Import",
        "BleConnectErr",
        "HomeJsonErr"}},
      {"Macro",
       {"New Macro", "Json Warn", "Tip", "RecordWarn", "New Group", "Exceed", "SelMacro", "DelMacro",
        "SelWarn", "SelOne", "MessageOK", "MessageCancel", "Error", "ImportErr", "MacroRecord", "Notice"}},
      {"MacroPopUI", {"Insert item", "Edit item", "MouseType", "XYType", "KeyboardValue"}},
  };
  for (const Case& c : cases) {
    const std::set<std::string> ids = IdsOf(c.section);
    // Each expected id is lowercased just as IdsOf lowercases the file's keys, so "Json Warn"
    // matches a key written "json warn".
    for (const std::string& id : c.ids) EXPECT_TRUE(ids.contains(AsciiLower(id))) << c.section << " " << id;
  }
}

// OthersUI is read once outside the loops because it is the shared fallback section for every
// window except the macro pop-up.
TEST(EnglishTextsTest, EveryResourceTextOfTheSkinsIsInTheSectionItsWindowReads) {
  const std::set<std::string> common = IdsOf("OthersUI");
  for (const char* folder : kSkinFolders) {
    for (const TextPlace& place : kTextPlaces) {
      SCOPED_TRACE(std::string(folder) + " " + place.skin);
      BuiltSkin skin(folder, place.skin);
      ASSERT_TRUE(skin.Built()) << skin.Error();
      // A place may name a subtree, and then only that control and its descendants are walked
      // rather than the whole skin.
      CControlUI* top = place.subtree ? skin.Manager().FindControl(place.subtree) : skin.Root();
      ASSERT_NE(top, nullptr);
      const std::set<std::string> own = IdsOf(place.section);
      // Texts of MacroPopUI windows get no fallback to OthersUI and must all be in their own
      // section.
      const bool popupTable = std::string_view(place.section) == "MacroPopUI";
      // Held in std::function so the lambda can call itself through walk for each child.
      std::function<void(const CControlUI*)> walk = [&](const CControlUI* c) {
        const std::string id = AsciiLower(c->GetRawText());
        // Controls with empty text are skipped, as are texts not flagged as resource texts.
        if (c->IsResourceText() && !id.empty()) {
          EXPECT_TRUE(own.contains(id) || (!popupTable && common.contains(id))) << c->GetRawText();
        }
        for (int i = 0; i < c->ChildCount(); ++i) walk(c->ChildAt(i));
      };
      walk(top);
    }
  }
}

// Keys "0" to "7" are read from both the Default and SelfDefine sections; a missing key reads as
// "0" and fails both checks.
TEST(ColourPaletteFileTest, OffersEightOpaquePresetsAndEightWhiteOwnColours) {
  const fs::path palette = fs::path(MOUSECFG_SOURCE_RES) / "MouseVanta/MouseA/Config/PopColor.ini";
  std::set<unsigned long> presets;
  for (int i = 0; i < 8; ++i) {
    const std::string key = std::to_string(i);
    const unsigned long preset = std::stoul(IniReadString(palette, "Default", key, "0"));
    // The top byte must be 0xFF; for example 0xFFFF0000 shifted right by 24 gives 0xFF, while
    // 0x00FF0000 gives 0.
    EXPECT_EQ(preset >> 24, 0xFFu) << "preset " << i;
    presets.insert(preset);
    EXPECT_EQ(std::stoul(IniReadString(palette, "SelfDefine", key, "0")), 0xFFFFFFFFul) << "own colour " << i;
  }
  // Collected in a set, so two presets with the same value leave fewer than eight entries.
  EXPECT_EQ(presets.size(), 8u);
}

}  // namespace
}  // namespace mousecfg
