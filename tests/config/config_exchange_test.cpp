#include "config/files/config_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_test_support.h"
#include "config/record/mouse_config_record.h"
#include "platform/dialogs/fake_dialogs.h"
#include "platform/fs/json_file.h"

namespace mousecfg {
namespace {

using testing_support::SampleConfigDocument;
using testing_support::SampleConfigText;
using testing_support::WriteConfig;

class ConfigExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteConfig(device, SampleConfigText()); }

  std::string ConfigText() const { return ReadWholeFile(configFile).value_or("<none>"); }

  // The user picks path in the next dialog (an empty path stands for a cancelled dialog).
  void UserPicks(const fs::path& path) {
    if (path.empty()) {
      dialogs.answers.push_back(std::nullopt);
    } else {
      dialogs.answers.push_back(FileDialogResult{path, 0});
    }
  }

  bool RefusalShown() const {
    if (messages.shown.size() != 1) return false;
    const auto& box = messages.shown[0];
    return box.kind == FakeMessageBoxes::Shown::Kind::Modeless && box.title == "Error title" &&
           box.text == "Import failed" && box.cancelText == "OK";
  }

  TempDeviceFolder temp;
  fs::path device = temp.Path() / "MouseA";
  fs::path configFile = device / "Config/MouseConfig.json";
  FakeFileDialogs dialogs;
  FakeMessageBoxes messages;
  ConfigExchangeUi ui{dialogs, messages, nullptr, "Error title", "Import failed", "OK"};
};

TEST_F(ConfigExchangeTest, ExportWritesTheSavedConfigurationWithTheDeviceName) {
  const fs::path target = temp.Path() / "mine.Mouse.Config";
  UserPicks(target);
  EXPECT_EQ(ExportMouseConfig(ui, "Mouse A", configFile), 1);

  ASSERT_EQ(dialogs.requests.size(), 1u);
  const FileDialogRequest& request = dialogs.requests[0];
  EXPECT_EQ(request.mode, FileDialogRequest::Mode::Save);
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].name, "Config Flie(*.Mouse.Config)");
  EXPECT_EQ(request.filters[0].pattern, "*.Mouse.Config");
  EXPECT_EQ(request.defaultExtension, "Config");

  Json expected = SampleConfigDocument();
  expected["MouseName"] = {77, 111, 117, 115, 101, 32, 65};
  EXPECT_EQ(ReadWholeFile(target).value_or(""), JsonFileText(expected));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConfigExchangeTest, ExportWritesNothingWhenItCannotReadOrWrite) {
  struct Case {
    const char* name;
    const char* config;  // nullptr: the configuration file is missing
    bool cancel;
    bool targetFolderMissing;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"cancelled dialog", "{}", true, false, false},
      {"no configuration file", nullptr, false, false, true},
      {"configuration that is not JSON", "{\"mouseconfig\": ", false, false, true},
      {"configuration that is no object", "[1, 2]", false, false, true},
      {"target folder missing", "{}", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    if (c.config) {
      WriteConfig(device, c.config);
    } else {
      fs::remove(configFile);
    }
    const fs::path target = temp.Path() / (c.targetFolderMissing ? "gone/x.Mouse.Config" : "x.Mouse.Config");
    UserPicks(c.cancel ? fs::path() : target);
    EXPECT_EQ(ExportMouseConfig(ui, "MouseA", configFile), 0);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(messages.shown.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(RefusalShown(), c.refused);
  }
}

TEST_F(ConfigExchangeTest, ImportTakesOnlyAReadableConfigurationOfTheSameDevice) {
  const auto withName = [](Json name) {
    Json document = SampleConfigDocument();
    document["MouseName"] = std::move(name);
    return JsonFileText(document);
  };
  Json noMain = SampleConfigDocument();
  noMain["mouseconfig"].erase("mousemain");
  noMain["MouseName"] = {77, 111, 117, 115, 101, 65};
  struct Case {
    const char* name;
    std::string file;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"same name, other case of ASCII letters", withName({109, 79, 85, 83, 69, 97}), true},
      {"units as fractions and booleans, ended by a zero unit",
       withName(Json::parse("[77.9, 111, 117, 115, 101, 65, 0, 88]")), true},
      {"units read by their low 16 bits", withName({65536 + 77, 111, 117, 115, 101, 65}), true},
      {"another device's name", withName({77, 111, 117, 115, 101, 66}), false},
      {"a longer name", withName({77, 111, 117, 115, 101, 65, 50}), false},
      {"no name", JsonFileText(SampleConfigDocument()), false},
      {"the name as text", withName("MouseA"), false},
      {"a text among the units", withName(Json::parse(R"([77, "o", 117])")), false},
      {"not JSON", "{\"MouseName\": [77", false},
      {"no object", "[[77, 111, 117, 115, 101, 65]]", false},
      {"right name but no readable configuration", JsonFileText(noMain), false},
  };
  const std::string before = ConfigText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    WriteConfig(device, before);
    const fs::path source = temp.Path() / "in.Mouse.Config";
    ASSERT_TRUE(AtomicWriteFile(source, c.file));
    UserPicks(source);
    EXPECT_EQ(ImportMouseConfig(ui, "MouseA", configFile), c.accepted ? 1 : 0);
    EXPECT_EQ(RefusalShown(), !c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(ConfigText(), before);
      continue;
    }
    MouseConfigRecord expected;
    ASSERT_TRUE(expected.FromJson(Json::parse(c.file)));
    MouseConfigRecord imported;
    imported.Load(device);
    EXPECT_EQ(imported, expected);
    EXPECT_FALSE(Json::parse(ConfigText()).contains("MouseName"));
  }
  ASSERT_FALSE(dialogs.requests.empty());
  EXPECT_EQ(dialogs.requests[0].mode, FileDialogRequest::Mode::Open);
  EXPECT_EQ(dialogs.requests[0].filters[0].pattern, "*.Mouse.Config");
}

TEST_F(ConfigExchangeTest, ACancelledImportIsSilentAndAFileThatCannotBeReadIsRefused) {
  const std::string before = ConfigText();
  UserPicks(fs::path());
  EXPECT_EQ(ImportMouseConfig(ui, "MouseA", configFile), 0);
  EXPECT_TRUE(messages.shown.empty());
  UserPicks(temp.Path() / "missing.Mouse.Config");
  EXPECT_EQ(ImportMouseConfig(ui, "MouseA", configFile), 0);
  EXPECT_EQ(ConfigText(), before);
  EXPECT_TRUE(RefusalShown());
}

TEST_F(ConfigExchangeTest, AnExportedFileImportsIntoADeviceOfTheSameName) {
  const std::string name = "Maus \xc3\xa4 Pro";  // a name beyond ASCII travels as code units
  MouseConfigRecord exported;
  exported.Load(device);
  const fs::path exchange = temp.Path() / "trip.Mouse.Config";
  UserPicks(exchange);
  ASSERT_EQ(ExportMouseConfig(ui, name, configFile), 1);

  const fs::path other = temp.Path() / "Other";
  WriteConfig(other, "{}");
  UserPicks(exchange);
  EXPECT_EQ(ImportMouseConfig(ui, "MAUS \xc3\xa4 PRO", other / "Config/MouseConfig.json"), 1);
  MouseConfigRecord imported;
  imported.Load(other);
  EXPECT_EQ(imported, exported);

  UserPicks(exchange);
  EXPECT_EQ(ImportMouseConfig(ui, "Maus \xc3\x84 Pro", other / "Config/MouseConfig.json"), 0)
      << "only ASCII letters compare without case";
}

}  // namespace
}  // namespace mousecfg
