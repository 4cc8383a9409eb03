// Finding catalogue devices on the (simulated) HID bus at start and following arrivals and
// removals.
#include <gtest/gtest.h>

#include <deque>

#include "catalogue_fixture.h"
#include "device/events/device_messages.h"
#include "sim/sim_hotplug.h"

namespace mousecfg {
namespace {

// The ids the catalogue records give as the hex strings "1209", "0001" and "0002"; records below
// that write the product id as "1" still match kCablePid.
constexpr uint16_t kVid = 0x1209;
constexpr uint16_t kCablePid = 0x0001;
constexpr uint16_t kReceiverPid = 0x0002;

const std::string kCable =
    R"({"DevType": 1, "Vid": "1209", "Pid": "0001", "DevName": "Wired", "DevFolder": "MouseA",
        "isUSB": 1})";
const std::string kReceiver =
    R"({"DevType": 1, "Vid": "1209", "Pid": "0002", "DevName": "Receiver", "DevFolder": "MouseA"})";

// One collection of a simulated device.
struct SimCollection {
  // The defaults describe the cable device's read collection, so SimCollection{} is that
  // collection alone.
  uint16_t vendorId = kVid;
  uint16_t productId = kCablePid;
  std::string product = "Wired";
  uint16_t usagePage = kVendorReadUsagePage;
  uint16_t usage = kVendorUsage;
};

// Builds a device as the catalogue needs it: a read and a write collection with the same ids and
// product string. The start test gives each consecutive pair one node path, so both land on the
// same node.
std::vector<SimCollection> BothCollections(uint16_t pid, const std::string& product) {
  return {{kVid, pid, product, kVendorReadUsagePage}, {kVid, pid, product, kVendorWriteUsagePage}};
}

// records is the catalogue body, bus the collections present in order, and open the IsOpen value
// expected for each record in catalogue order.
struct StartCase {
  const char* name;
  std::string records;
  std::vector<SimCollection> bus;
  std::vector<int> open;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class DiscoveryStartTest : public CatalogueFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DiscoveryStartTest, OpensTheRecordsWhoseDeviceIsPresent) {
  SimMouse mouse("");
  int node = 0;
  for (const SimCollection& c : GetParam().bus) {
    // node++ / 2 gives collections 0 and 1 the path sim/node0 and collections 2 and 3 sim/node1,
    // matching the pairs BothCollections makes.
    const std::string path = "sim/node" + std::to_string(node++ / 2);
    hid_.AddInterface({path, c.vendorId, c.productId, c.product, c.usagePage, c.usage, path}, mouse);
  }
  WriteCatalogue(GetParam().records);
  const FindDev catalogue = Load();
  std::vector<int> open;
  for (const DeviceRecord& r : catalogue.Records) {
    open.push_back(r.IsOpen);
    // A record counts as open exactly when both its read and its write handle are open, never with
    // just one.
    EXPECT_EQ(IsOpenHidHandle(r.HidRead) && IsOpenHidHandle(r.HidWrite), r.IsOpen == 1);
  }
  EXPECT_EQ(open, GetParam().open);
  // Each open record holds two handles and no other handle may stay open, so {0, 1} expects 2.
  int expectedHandles = 0;
  for (int o : GetParam().open) expectedHandles += 2 * o;
  EXPECT_EQ(hid_.OpenHandleCount(), expectedHandles) << "handles left open";
}

// count identical collections with an unrelated vendor and product id, each on the default read
// usage page, used to push the wanted device further down the bus.
std::vector<SimCollection> Crowd(size_t count) {
  return std::vector<SimCollection>(count, SimCollection{0x046D, 0xC000, "Other"});
}

std::vector<SimCollection> Join(std::vector<SimCollection> a, const std::vector<SimCollection>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A record whose device is absent stays closed while the others open. "Wired Pro" does not match
// DevName "Wired", so a partial product string opens nothing, and DevCmpStr 0 skips the name
// check. A read collection alone opens nothing, and neither do collections with other usages. One
// device opens both records that carry its ids, and a record without DevFolder never opens.
// Crowd(99) plus the pair makes 101 collections, which puts the write collection 101st, past the
// 100 examined, so the record stays closed. Crowd(98) makes 100 collections, and the record opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscoveryStartTest,
    ::testing::Values(
        StartCase{"CableAndReceiver",
                  kCable + "," + kReceiver,
                  Join(BothCollections(kCablePid, "Wired"), BothCollections(kReceiverPid, "Receiver")),
                  {1, 1}},
        StartCase{"OnlyTheReceiverPresent",
                  kCable + "," + kReceiver,
                  BothCollections(kReceiverPid, "Receiver"),
                  {0, 1}},
        StartCase{"ProductStringMustMatch", kCable, BothCollections(kCablePid, "Wired Pro"), {0}},
        StartCase{"NameNotComparedWithDevCmpStr0",
                  R"({"Vid": "1209", "Pid": "1", "DevCmpStr": 0, "DevFolder": "MouseA"})",
                  BothCollections(kCablePid, "Anything"),
                  {1}},
        StartCase{"OneCollectionOnly", kCable, {SimCollection{}}, {0}},
        StartCase{"OtherUsagesOpenNothing",
                  kCable,
                  {SimCollection{kVid, kCablePid, "Wired", 0xFF00, 2},
                   SimCollection{kVid, kCablePid, "Wired", 0x0001, 2}},
                  {0}},
        StartCase{"SameIdsTwice", kCable + "," + kCable, BothCollections(kCablePid, "Wired"), {1, 1}},
        StartCase{"RecordWithoutFolderIsNeverOpened",
                  R"({"Vid": "1209", "Pid": "1", "DevName": "Wired"})",
                  BothCollections(kCablePid, "Wired"),
                  {0}},
        StartCase{"ProductStringOver49CharactersReadsEmpty",
                  R"({"Vid": "1209", "Pid": "1", "DevName": ",)" + std::string(50, 'W') +
                      R"(", "DevFolder": "MouseA"})",
                  BothCollections(kCablePid, std::string(50, 'W')),
                  {1}},
        StartCase{"OnlyTheFirst100CollectionsAreExamined",
                  kCable,
                  Join(Crowd(99), BothCollections(kCablePid, "Wired")),
                  {0}},
        StartCase{
            "DeviceWithin100Collections", kCable, Join(Crowd(98), BothCollections(kCablePid, "Wired")), {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Notices as the main window hands them over, from simulated plugging.
class DiscoveryNoticeTest : public CatalogueFixture {
 protected:
  void Start(const std::string& records) {
    WriteCatalogue(records);
    catalogue_ = LoadOwned();
    // Runs just before a record's handles close: IsOpen must already read 0 while HidRead is still
    // open, and the index is logged so tests can check which records closed.
    catalogue_->BeforeRecordCloses = [this](size_t i) {
      stopped_.push_back(static_cast<int>(i));
      EXPECT_EQ(catalogue_->Records[i].IsOpen, 0);
      EXPECT_TRUE(IsOpenHidHandle(catalogue_->Records[i].HidRead)) << "closed before the stop";
    };
    bus_.Start([this](const HidDeviceNotice& n) { notices_.push_back(n); });
  }
  // Delivers the oldest notice as WM_DEVICECHANGE.
  int Deliver() {
    // Needs a queued notice, since front() on an empty deque is undefined. Arrivals become
    // kDeviceArrival and every other kind kDeviceRemoveComplete. The cases here expect 1 when a
    // record opened or closed and 0 otherwise.
    const HidDeviceNotice notice = notices_.front();
    notices_.pop_front();
    return catalogue_->OnDeviceChange(
        notice.kind == HidNoticeKind::kArrival ? kDeviceArrival : kDeviceRemoveComplete, notice);
  }
  const DeviceRecord& Record(size_t i) { return catalogue_->Records[i]; }

  // Two simulated mice, so two devices with the same ids can be plugged at once.
  SimMouse wired_{""};
  SimMouse other_{""};
  SimHotplugSource bus_{hid_};
  std::unique_ptr<FindDev> catalogue_;
  std::deque<HidDeviceNotice> notices_;
  std::vector<int> stopped_;
};

TEST_F(DiscoveryNoticeTest, ArrivalOpensAndRemovalClosesTheRecord) {
  Start(kCable + "," + kReceiver);
  const std::string node = bus_.Plug(wired_, kVid, kReceiverPid, "Receiver");
  EXPECT_EQ(Deliver(), 1);
  EXPECT_EQ(catalogue_->LastChangeRemoved, 0);
  EXPECT_EQ(Record(0).IsOpen, 0);
  EXPECT_EQ(Record(1).IsOpen, 1);
  EXPECT_EQ(Record(1).InterfacePath, "SIM/HIDRAW0");

  // The removal clears the path, device code and read handle, runs the close hook once for record
  // 1 and leaves no handle open.
  bus_.Unplug(node);
  EXPECT_EQ(Deliver(), 1);
  EXPECT_EQ(catalogue_->LastChangeRemoved, 1);
  EXPECT_EQ(Record(1).IsOpen, 0);
  EXPECT_EQ(Record(1).InterfacePath, "");
  EXPECT_EQ(Record(1).DeviceCode, kNoDeviceCode);
  EXPECT_EQ(Record(1).HidRead, kNoHidHandle);
  EXPECT_EQ(stopped_, std::vector<int>{1});
  EXPECT_EQ(hid_.OpenHandleCount(), 0);
}

TEST_F(DiscoveryNoticeTest, RemovalOfAnotherNodeWithTheSameIdsKeepsTheRecordAndItsHandles) {
  Start(kCable);
  bus_.Plug(wired_, kVid, kCablePid, "Wired");
  ASSERT_EQ(Deliver(), 1);
  const HidHandle read = Record(0).HidRead;
  const std::string second = bus_.Plug(other_, kVid, kCablePid, "Wired");
  // The record is open already: the arrival opens nothing and, handled as a removal, finds the
  // device still there.
  EXPECT_EQ(Deliver(), 0);
  // Unplugging the second node with the same ids closes nothing: record 0 keeps its first read
  // handle and the close hook never runs.
  bus_.Unplug(second);
  EXPECT_EQ(Deliver(), 0);
  EXPECT_EQ(Record(0).IsOpen, 1);
  EXPECT_EQ(Record(0).HidRead, read);
  EXPECT_TRUE(stopped_.empty());
}

TEST_F(DiscoveryNoticeTest, RecordsWithTheSameIdsOpenAndCloseFirstMatchFirst) {
  Start(R"({"Vid": "1209", "Pid": "1", "DevName": "Left", "DevFolder": "MouseA"},
           {"Vid": "1209", "Pid": "1", "DevName": "Right", "DevFolder": "MouseA"})");
  // Plugging the device named Right opens record 1, not record 0, so the name chooses among
  // records with equal ids. Unplugging it later closes only record 1.
  const std::string right = bus_.Plug(wired_, kVid, kCablePid, "Right");
  EXPECT_EQ(Deliver(), 1);
  EXPECT_EQ(Record(0).IsOpen, 0);
  EXPECT_EQ(Record(1).IsOpen, 1);
  bus_.Plug(other_, kVid, kCablePid, "Left");
  EXPECT_EQ(Deliver(), 1);
  EXPECT_EQ(Record(0).IsOpen, 1);
  bus_.Unplug(right);
  EXPECT_EQ(Deliver(), 1);
  EXPECT_EQ(Record(0).IsOpen, 1);
  EXPECT_EQ(Record(1).IsOpen, 0);
}

TEST_F(DiscoveryNoticeTest, RecordWithoutProductNamesIsNotClosedByARemoval) {
  // DevCmpStr 0 skips the name when opening. Here the removal of its only device returns 0 and the
  // record stays open.
  Start(R"({"Vid": "1209", "Pid": "1", "DevCmpStr": 0, "DevFolder": "MouseA"})");
  const std::string node = bus_.Plug(wired_, kVid, kCablePid, "Wired");
  ASSERT_EQ(Deliver(), 1);
  bus_.Unplug(node);
  EXPECT_EQ(Deliver(), 0);
  EXPECT_EQ(Record(0).IsOpen, 1);
}

TEST_F(DiscoveryNoticeTest, NoticesWithoutIdsAreIgnored) {
  Start(kCable);
  // A matching device is on the bus, yet a notice whose paths carry no ids opens nothing, whether
  // its code is arrival, removal or the unrelated 7.
  hid_.AddMouse(wired_, kVid, kCablePid, "Wired");
  for (unsigned code : {kDeviceArrival, kDeviceRemoveComplete, 7u}) {
    EXPECT_EQ(catalogue_->OnDeviceChange(
                  code, {HidNoticeKind::kArrival, "/dev/hidraw9", "/sys/devices/virtual/misc/uhid/hidraw9"}),
              0);
  }
  EXPECT_EQ(Record(0).IsOpen, 0);
}

}  // namespace
}  // namespace mousecfg
