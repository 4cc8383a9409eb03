// The device catalogue as the program loads it at start: an encrypted archive in
// res/Home/Icons is unpacked and its Ndevice.json read into the record list.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "catalogue_fixture.h"
#include "device/catalogue/catalogue_password.h"
#include "platform/fs/user_data.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

// Joins ids as lowercase hex, each with "0x", separated by commas, so {0x248A, 0x5B2C} becomes
// "0x248a,0x5b2c". An empty list gives an empty string and leaves "vid=" bare in the record line.
std::string HexList(const std::vector<uint32_t>& ids) {
  std::ostringstream text;
  for (size_t i = 0; i < ids.size(); ++i) text << (i ? "," : "") << "0x" << std::hex << ids[i];
  return text.str();
}

// Flattens every field of a record into one line, so a whole record compares as one string and a
// mismatch prints all fields. Names are joined with "|" so that an empty name cut from a comma
// list stays visible: "A," shows as "A|".
std::string Describe(const DeviceRecord& r) {
  std::string names;
  for (size_t i = 0; i < r.DevName.size(); ++i) names += (i ? "|" : "") + r.DevName[i];
  std::ostringstream text;
  text << "type=" << r.DevType << " usb=" << r.isUSB << " vid=" << HexList(r.Vid) << " pid=" << HexList(r.Pid)
       << " names=" << names << " cmp=" << r.DevCmpStr << " no=" << r.DevNO << " size=" << r.Width << "x"
       << r.Height << " pad=" << r.Padding[0] << "," << r.Padding[1] << "," << r.Padding[2] << ","
       << r.Padding[3] << " folder=" << r.DevFolder << " ui=" << r.UITextName << " kind=" << r.DevTypeString
       << " img=" << r.NormalImage << "/" << r.HotImage << "/" << r.PushedImage;
  return text.str();
}

// Lines come out in record order, so the comparison also checks the order the catalogue keeps.
std::vector<std::string> DescribeAll(const FindDev& catalogue) {
  std::vector<std::string> out;
  for (const DeviceRecord& r : catalogue.Records) out.push_back(Describe(r));
  return out;
}

using CatalogueTest = CatalogueFixture;

// json is the whole text of Ndevice.json, records the expected Describe lines in order, and
// typeNames the expected TypeNames of the loaded catalogue.
struct ParseCase {
  const char* name;
  std::string json;
  std::vector<std::string> records;
  std::vector<std::string> typeNames;
};

// Lets gtest print a case by its name instead of dumping its fields.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CatalogueParseTest : public CatalogueTest, public ::testing::WithParamInterface<ParseCase> {};

// Each case packs a single Ndevice.json with no password argument, so only the text being parsed
// differs between cases.
TEST_P(CatalogueParseTest, ReadsRecordsFromTheArchive) {
  WriteArchive({{"Ndevice.json", GetParam().json}});
  const FindDev catalogue = Load();
  EXPECT_EQ(DescribeAll(catalogue), GetParam().records);
  EXPECT_EQ(catalogue.TypeNames, GetParam().typeNames);
}

// The line a record gives when its object sets no key: most fields are zero or empty, but
// DevCmpStr starts at 1 and the size at 100 by 100.
const char* const kDefaults =
    "type=0 usb=0 vid= pid= names= cmp=1 no=0 size=100x100 pad=0,0,0,0 folder= ui= kind= img=//";

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueParseTest,
    ::testing::Values(
        ParseCase{"EveryField",
                  Catalogue(R"({"DevType": 1, "Pid": "248A, 0x5B2C", "Vid": "0x1209",
                    "isUSB": 1, "DevName": "Mouse A,Mouse A Pro", "UITextName": "Mouse A",
                    "NormalImage": "n.png", "HotImage": "h.png", "PushedImage": "p.png",
                    "DevFolder": "MouseA", "DevTypeString": "Mouse", "Width": 120,
                    "Height": 80, "Padding": [1, 2, 3, 4], "DevCmpStr": 0, "DevNO": 7,
                    "Unknown": [1]})"),
                  {"type=1 usb=1 vid=0x1209 pid=0x248a,0x5b2c names=Mouse A|Mouse A Pro cmp=0 "
                   "no=7 size=120x80 pad=1,2,3,4 folder=MouseA ui=Mouse A kind=Mouse "
                   "img=n.png/h.png/p.png"},
                  {"Mouse"}},
        ParseCase{"MissingKeysKeepDefaults", Catalogue("{}"), {kDefaults}, {""}},
        ParseCase{"EmptyIdTextGivesZeroAndTrailingCommaAnEmptyName",
                  Catalogue(R"({"Pid": "", "Vid": " 0x12g4", "DevName": "A,"})"),
                  {"type=0 usb=0 vid=0x12 pid=0x0 names=A| cmp=1 no=0 size=100x100 "
                   "pad=0,0,0,0 folder= ui= kind= img=//"},
                  {""}},
        ParseCase{"FractionsAreCutAndBooleansCount",
                  Catalogue(R"({"Width": 120.7, "Height": -3.9, "isUSB": true,
                    "DevCmpStr": false, "DevType": 99999999999})"),
                  {"type=2147483647 usb=1 vid= pid= names= cmp=0 no=0 size=120x-3 "
                   "pad=0,0,0,0 folder= ui= kind= img=//"},
                  {""}},
        ParseCase{"TypeNamesAreDistinctInOrderOfFirstAppearance",
                  Catalogue(R"({"DevTypeString": "Mouse"}, {"DevTypeString": "Pad"},
                    {"DevTypeString": "Mouse"})"),
                  {std::string(kDefaults).replace(std::string(kDefaults).find("kind="), 5, "kind=Mouse"),
                   std::string(kDefaults).replace(std::string(kDefaults).find("kind="), 5, "kind=Pad"),
                   std::string(kDefaults).replace(std::string(kDefaults).find("kind="), 5, "kind=Mouse")},
                  {"Mouse", "Pad"}},
        ParseCase{"WrongTypeEndsTheListAtThatEntry",
                  Catalogue(R"({"DevNO": 1}, {"DevNO": 2, "Width": "120"}, {"DevNO": 3})"),
                  {std::string(kDefaults).replace(std::string(kDefaults).find("no=0"), 4, "no=1")},
                  {""}},
        ParseCase{"ShortPaddingEndsTheList", Catalogue(R"({"Padding": [1, 2, 3]})"), {}, {}},
        ParseCase{"EntryThatIsNoObjectEndsTheList",
                  Catalogue(R"({"DevNO": 0}, 5, {"DevNO": 2})"),
                  {kDefaults},
                  {""}},
        ParseCase{"NoDeviceListGivesAnEmptyCatalogue", R"({"Other": 1})", {}, {}},
        ParseCase{"TopLevelThatIsNoObjectGivesAnEmptyCatalogue", R"([{"DevNO": 1}])", {}, {}},
        ParseCase{"SyntaxErrorLeavesTheCatalogueEmpty",
                  R"({"NDevice": [{"DevNO": 1},)",
                  {},
                  {"Mouse", "Keyboard", "Pad", "Headphone"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Folders with ".." or an absolute path are blanked rather than dropped, so record indexes and
// DevNO stay aligned with the file. Each blanked folder logs "[4] ERROR:DevFolder:" with its
// record index, after the one extraction line of the single item.
TEST_F(CatalogueTest, DeviceFolderOutsideTheTreeIsEmptiedAndTheRecordKeepsItsPlace) {
  CreateLog();
  WriteArchive({{"Ndevice.json", Catalogue(R"({"DevFolder": "..\\..\\etc", "DevNO": 0},
                              {"DevFolder": "MouseA", "DevNO": 1},
                              {"DevFolder": "/abs", "DevNO": 2})")}});
  const FindDev catalogue = Load();
  ASSERT_EQ(catalogue.Records.size(), 3u);
  EXPECT_EQ(catalogue.Records[0].DevFolder, "");
  EXPECT_EQ(catalogue.Records[1].DevFolder, "MouseA");
  EXPECT_EQ(catalogue.Records[2].DevFolder, "");
  EXPECT_EQ(catalogue.Records[2].DevNO, 2);
  EXPECT_EQ(LogFile(), "[2.1]ERROR:GetLastError:0\n[4] ERROR:DevFolder:0\n[4] ERROR:DevFolder:2\n");
}

// items are the archive's entries in order, password is what they are encrypted with, log holds
// the expected lines of the catalogue log, and records is the expected count.
struct ArchiveCase {
  const char* name;
  std::vector<ZipWriterItem> items;
  std::string password;
  std::vector<std::string> log;
  size_t records;
};

void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.name; }

class CatalogueArchiveTest : public CatalogueTest, public ::testing::WithParamInterface<ArchiveCase> {};

// kOneMouse gives one record and kTwoMice two, so a record count tells which item was read.
const std::string kOneMouse = Catalogue(R"({"DevType": 1, "DevFolder": "MouseA"})");
const std::string kTwoMice = Catalogue(R"({"DevType": 1}, {"DevType": 1})");

// The expected logs show one "[2.1]" line for each item and a "[2.2]" line with a code after an
// item that fails. "[3] ERROR" follows an item that extracted but was not the top-level
// Ndevice.json: the later of two same-named items wins, and a catalogue in a subfolder is not
// read.
TEST_P(CatalogueArchiveTest, ExtractsAndLogs) {
  CreateLog();
  WriteArchive(GetParam().items, GetParam().password);
  const FindDev catalogue = Load();
  EXPECT_EQ(catalogue.Records.size(), GetParam().records);
  EXPECT_EQ(catalogue.CatalogueLogLines(), GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueArchiveTest,
    ::testing::Values(
        ArchiveCase{
            "DeflatedItem", {{"Ndevice.json", kOneMouse, true}}, kPassword, {"[2.1]ERROR:GetLastError:0"}, 1},
        ArchiveCase{
            "StoredItem", {{"Ndevice.json", kOneMouse, false}}, kPassword, {"[2.1]ERROR:GetLastError:0"}, 1},
        ArchiveCase{"WrongPassword",
                    {{"Ndevice.json", kOneMouse}},
                    "OtherCataloguePas",
                    {"[2.1]ERROR:GetLastError:0", "[2.2] ERROR:zrt:-203"},
                    0},
        ArchiveCase{"ImageFirstThenCatalogue",
                    {{"MouseA.png", std::string(300, '\x89')}, {"Ndevice.json", kOneMouse}},
                    kPassword,
                    {"[2.1]ERROR:GetLastError:0", "[3] ERROR", "[2.1]ERROR:GetLastError:0"},
                    1},
        ArchiveCase{"LastReadCounts",
                    {{"Ndevice.json", kOneMouse}, {"Ndevice.json", kTwoMice}},
                    kPassword,
                    {"[2.1]ERROR:GetLastError:0", "[2.1]ERROR:GetLastError:0"},
                    2},
        ArchiveCase{"ItemsLeavingTheFolderAreRefused",
                    {{"../../evil.txt", "x"},
                     {"..\\evil.txt", "x"},
                     {"/tmp/evil.txt", "x"},
                     {"C:evil.txt", "x"},
                     {"Ndevice.json", kOneMouse}},
                    kPassword,
                    {"[2.1]ERROR:GetLastError:0", "[2.2] ERROR:zrt:-200", "[2.1]ERROR:GetLastError:0",
                     "[2.2] ERROR:zrt:-200", "[2.1]ERROR:GetLastError:0", "[2.2] ERROR:zrt:-200",
                     "[2.1]ERROR:GetLastError:0", "[2.2] ERROR:zrt:-200", "[2.1]ERROR:GetLastError:0"},
                    1},
        ArchiveCase{"ItemInASubfolder",
                    {{"Parts/Ndevice.json", kOneMouse}},
                    kPassword,
                    {"[2.1]ERROR:GetLastError:0", "[3] ERROR"},
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

// The ".." item is looked for both at the temporary root and under res, while a plain subfolder
// item is still extracted beneath Icons.
TEST_F(CatalogueTest, RefusedItemsWriteNothingOutsideTheFolder) {
  WriteArchive({{"../../escaped.txt", "x"}, {"sub/inside.txt", "y"}});
  Load();
  EXPECT_FALSE(fs::exists(tmp_.Root() / "escaped.txt"));
  EXPECT_FALSE(fs::exists(tmp_.Root() / "res/escaped.txt"));
  EXPECT_EQ(ReadWholeFile(tmp_ / "res/Home/Icons/sub/inside.txt"), "y");
}

// With no archive at all, the only line is the open error and the catalogue stays empty.
TEST_F(CatalogueTest, MissingArchiveLogsTheOpenError) {
  CreateLog();
  const FindDev catalogue = Load();
  EXPECT_TRUE(catalogue.Records.empty());
  EXPECT_EQ(LogFile(), "[1] ERROR:-1\n");
}

// No CreateLog here: a failing load neither writes lines nor creates the log file.
TEST_F(CatalogueTest, WithoutALogFileNothingIsLoggedOrCreated) {
  WriteArchive({{"Ndevice.json", kOneMouse}}, "OtherCataloguePas");
  const FindDev catalogue = Load();
  EXPECT_TRUE(catalogue.CatalogueLogLines().empty());
  EXPECT_FALSE(fs::exists(tmp_ / kCatalogueLogFile));
}

// The 26-character extraction line overwrites the start of the 40 '#' already there, leaving 40 -
// 26 = 14 of them after it.
TEST_F(CatalogueTest, LogIsWrittenFromTheStartWithoutTruncating) {
  tmp_.Write(kCatalogueLogFile, std::string(40, '#'));
  WriteArchive({{"Ndevice.json", kOneMouse}});
  Load();
  EXPECT_EQ(LogFile(), "[2.1]ERROR:GetLastError:0\n" + std::string(14, '#'));
}

TEST_F(CatalogueTest, DamagedItemFailsItsChecksum) {
  CreateLog();
  WriteArchive({{"Ndevice.json", kOneMouse, false}});
  // The stored item's data starts after the 30-byte local header, its name and the 12-byte
  // encryption header; change one byte of it.
  std::string zip = *ReadWholeFile(tmp_ / kCatalogueArchive);
  // With the 12-character name, the flipped byte is at 30 + 12 + 12 + 5 = 59. The item is stored,
  // so the changed byte reaches the checksum check, which logs -105 and leaves no records.
  zip[30 + std::string("Ndevice.json").size() + 12 + 5] ^= 0x20;
  tmp_.Write(kCatalogueArchive, zip);
  EXPECT_TRUE(Load().Records.empty());
  EXPECT_EQ(LogFile(), "[2.1]ERROR:GetLastError:0\n[2.2] ERROR:zrt:-105\n");
}

TEST_F(CatalogueTest, SizeLimitsStopExtraction) {
  CreateLog();
  WriteArchive({{"big.bin", std::string(5000, 'a')},
                {"a.bin", std::string(3000, 'b')},
                {"b.bin", std::string(3000, 'c')},
                {"Ndevice.json", kOneMouse}});
  // The limits are 4000 per item and 5000 in all. big.bin (5000) exceeds the item limit and is
  // skipped without counting toward the total. a.bin (3000) extracts, and b.bin would bring the
  // total to 6000, so it is refused. The small catalogue still fits under 5000.
  const FindDev catalogue = Load({.perItem = 4000, .total = 5000});
  EXPECT_EQ(catalogue.CatalogueLogLines(),
            (std::vector<std::string>{"[2.1]ERROR:GetLastError:0", "[2.2] ERROR:zrt:-202",
                                      "[2.1]ERROR:GetLastError:0", "[3] ERROR", "[2.1]ERROR:GetLastError:0",
                                      "[2.2] ERROR:zrt:-202", "[2.1]ERROR:GetLastError:0"}));
  EXPECT_FALSE(fs::exists(tmp_ / "res/Home/Icons/big.bin"));
  EXPECT_EQ(catalogue.Records.size(), 1u);
}

TEST_F(CatalogueTest, ExtractionReplacesAnExistingFile) {
  // An existing file with an empty list is overwritten, so the two records of the new item are
  // read.
  tmp_.Write(kCatalogueFile, Catalogue(""));
  WriteArchive({{"Ndevice.json", kTwoMice}});
  EXPECT_EQ(Load().Records.size(), 2u);
}

// Installed, the items go to the user's folder and stay there while they are newer than the archive:
// a start with a user's folder that cannot be written still reads them.
TEST_F(CatalogueTest, ItemsExtractedIntoTheUsersFolderAreKeptUntilTheArchiveChanges) {
  TempDir user;
  // With files in scope, the extracted item is expected under user.path(), not under the program
  // folder.
  const UserDataFiles files(tmp_.Folder().Root(), user.path());
  const fs::path copy = user.path() / kCatalogueFile;
  WriteArchive({{"Ndevice.json", kTwoMice}});
  EXPECT_EQ(Load().Records.size(), 2u);
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(tmp_ / kCatalogueFile)) << "the program folder is not written";

  // A copy as long as the item and newer than the archive is what the catalogue reads.
  std::string kept = kTwoMice;
  // Replacing the brackets with spaces keeps the length but breaks the device list. Zero records
  // therefore show the kept copy was read instead of the archive being extracted again.
  kept.replace(kept.find('['), 1, " ");
  kept.replace(kept.rfind(']'), 1, " ");
  ASSERT_TRUE(AtomicWriteFile(copy, kept));
  EXPECT_EQ(Load().Records.size(), 0u);

  // Moving the archive's time 5 seconds past the copy's makes the archive the newer one.
  fs::last_write_time(tmp_ / kCatalogueArchive, fs::last_write_time(copy) + std::chrono::seconds(5));
  EXPECT_EQ(Load().Records.size(), 2u) << "a newer archive is extracted again";
}

// The sample catalogue packed with the configured password: the cable device is record 0 and
// the receiver record 1, both of the same test vendor, each with its own product id.
TEST_F(CatalogueTest, SampleCatalogueListsCableAndReceiver) {
  const auto source = ReadWholeFile(fs::path(MOUSECFG_SOURCE_RES) / "Home/Icons/Ndevice.json");
  ASSERT_TRUE(source);
  ASSERT_TRUE(
      WriteEncryptedZip(tmp_ / kCatalogueArchive, {{"Ndevice.json", *source}}, CatalogueArchivePassword()));
  // Built with CatalogueArchivePassword(), the same password the archive was packed with.
  FindDev catalogue(tmp_.Folder(), CatalogueArchivePassword(), hid_);
  catalogue.LoadDeviceCatalog();
  ASSERT_EQ(catalogue.Records.size(), 2u);
  const DeviceRecord& cable = catalogue.Records[0];
  const DeviceRecord& receiver = catalogue.Records[1];
  EXPECT_EQ(cable.DevType, kDevTypeMouse);
  EXPECT_NE(cable.isUSB, 0);
  EXPECT_EQ(receiver.isUSB, 0);
  EXPECT_EQ(cable.Vid, std::vector<uint32_t>{0x1209});
  EXPECT_EQ(receiver.Vid, std::vector<uint32_t>{0x1209});
  ASSERT_EQ(cable.Pid.size(), 1u);
  ASSERT_EQ(receiver.Pid.size(), 1u);
  EXPECT_NE(cable.Pid[0], receiver.Pid[0]);
  EXPECT_EQ(cable.DevFolder, "MouseA");
  EXPECT_EQ(receiver.DevFolder, "MouseA");
}

// The variable is restored afterward only if it was set before. While it is unset, the password
// falls back to a non-empty build setting.
TEST(CataloguePasswordTest, EnvironmentOverridesTheBuildSetting) {
  const char* previous = std::getenv(kCataloguePasswordVariable);
  const std::string saved = previous ? previous : "";
  ::setenv(kCataloguePasswordVariable, "FromTheEnvironment", 1);
  EXPECT_EQ(CatalogueArchivePassword(), "FromTheEnvironment");
  ::unsetenv(kCataloguePasswordVariable);
  EXPECT_NE(CatalogueArchivePassword(), "FromTheEnvironment");
  EXPECT_FALSE(CatalogueArchivePassword().empty());
  if (previous) ::setenv(kCataloguePasswordVariable, saved.c_str(), 1);
}

// Archives made by the standard zip tool (encrypted items with their sizes after the data,
// small items stored) load as well, and the standard unzip tool reads what the packer writes.
class CatalogueZipToolTest : public CatalogueTest {
 protected:
  void SetUp() override {
    // zip and unzip are probed through the shell; a non-zero status skips every test of this
    // class.
    if (std::system("zip -v >/dev/null 2>&1 && unzip -v >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "zip and unzip are not installed (scripts/setup installs them)";
  }
  int Run(const std::string& command) {
    // Runs command in a shell inside work_ and returns system's status, which is 0 when the
    // command succeeded.
    return std::system(("cd '" + work_.Root().string() + "' && " + command).c_str());
  }
  TempProgramFolder work_;
};

TEST_F(CatalogueZipToolTest, ArchiveFromZipLoadsAndItsLinkIsRefused) {
  CreateLog();
  work_.Write("Ndevice.json", kTwoMice);
  // -y stores link.txt as a link rather than the file it points to, so the archive holds a symlink
  // entry.
  ASSERT_EQ(
      Run("ln -s /etc/hostname link.txt && zip -q -y -P '" + kPassword + "' out.zip link.txt Ndevice.json"),
      0);
  fs::copy_file(work_ / "out.zip", tmp_ / kCatalogueArchive);
  const FindDev catalogue = Load();
  EXPECT_EQ(catalogue.Records.size(), 2u);
  EXPECT_EQ(catalogue.CatalogueLogLines(),
            (std::vector<std::string>{"[2.1]ERROR:GetLastError:0", "[2.2] ERROR:zrt:-201",
                                      "[2.1]ERROR:GetLastError:0"}));
  // symlink_status looks at the link itself, so even a link whose target is missing would be
  // caught.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp_ / "res/Home/Icons/link.txt")));
}

TEST_F(CatalogueZipToolTest, UnzipReadsThePackedArchive) {
  // One deflated and one stored item, so both ways the packer writes data are read by unzip.
  ASSERT_TRUE(WriteEncryptedZip(work_ / "packed.zip",
                                {{"Ndevice.json", kOneMouse, true}, {"a.txt", "stored", false}}, kPassword));
  EXPECT_EQ(Run("unzip -qq -P '" + kPassword + "' packed.zip -d out"), 0);
  EXPECT_EQ(ReadWholeFile(work_ / "out/Ndevice.json"), kOneMouse);
  EXPECT_EQ(ReadWholeFile(work_ / "out/a.txt"), "stored");
}

}  // namespace
}  // namespace mousecfg
