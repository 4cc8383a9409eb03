/*
 * Checks that the open request picks a device through enumeration and that closing the link
 * touches only the handles it opened. Present builds a fresh backend in which each listed device
 * has its own SimMouse, a boot mouse interface, and optionally the vendor read and write
 * collections, all on one path. OpenRequest stages the name, product and vendor the way a caller
 * does, and AnsweringMouse probes which mouse the link now talks to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/dispatch/request_dispatch.h"
#include "device/transport/device_link.h"
#include "sim/sim_hid_backend.h"

namespace mousecfg {
namespace {

constexpr std::uint16_t kVendor = 0x1209;
constexpr std::uint16_t kProduct = 0x0002;

// Devices as enumeration lists them; each has its own mouse so a test sees which one answers.
struct DeviceSpec {
  const char* product;
  std::uint16_t productId;
  bool readCollection;
  bool writeCollection;
};

class OpenDeviceTest : public testing::Test {
 protected:
  // A fresh backend listing these devices, and a fresh link on it.
  void Present(const std::vector<DeviceSpec>& devices) {
    // The old link is released before the backend it was built on is replaced.
    link.reset();
    simHid = std::make_unique<SimHidBackend>();
    mice.clear();
    for (const DeviceSpec& device : devices) {
      mice.push_back(std::make_unique<SimMouse>(""));
      // Paths follow list order, so "sim/dev1" is the second device.
      const std::string path = "sim/dev" + std::to_string(mice.size() - 1);
      HidInterfaceInfo info{path, kVendor, device.productId, device.product, 0x0001, 0x0002, path};
      simHid->AddInterface(info, *mice.back());  // the boot mouse collection
      if (device.readCollection) {
        info.usagePage = kVendorReadUsagePage;
        info.usage = kVendorUsage;
        simHid->AddInterface(info, *mice.back());
      }
      if (device.writeCollection) {
        info.usagePage = kVendorWriteUsagePage;
        info.usage = kVendorUsage;
        simHid->AddInterface(info, *mice.back());
      }
    }
    link = std::make_unique<DeviceLink>(*simHid, nullptr, clock);
  }

  // The open request as a caller stages it.
  int OpenRequest(const std::string& name) {
    link->DeviceRequest = {};
    link->DeviceRequest.Kind = ReqOpenDevice;
    std::copy(name.begin(), name.end(), link->DeviceRequest.Data.begin());
    // Product and vendor go at Data 100 and 104; the name fills the block from Data 0.
    link->DeviceRequest.Write32(100, kProduct);
    link->DeviceRequest.Write32(104, kVendor);
    return ExecuteWriteRequest(*link);
  }

  // Index of the mouse that takes the next command, -1 when none does.
  int AnsweringMouse() {
    // Sends command 0x03 with the single byte 8 and looks for the mouse whose report rate became
    // 8. That mouse's earlier state is then restored, so probing leaves no trace for later checks.
    std::vector<SimMouseState> before;
    for (const auto& mouse : mice) before.push_back(mouse->State());
    link->SendDeviceCommand(0x03, 0, 0, 1, std::vector<std::uint8_t>{8}.data());
    for (std::size_t i = 0; i < mice.size(); ++i) {
      if (mice[i]->State().reportRate == 8) {
        mice[i]->SetState(before[i]);
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  ManualClock clock;
  std::vector<std::unique_ptr<SimMouse>> mice;
  std::unique_ptr<SimHidBackend> simHid;
  std::unique_ptr<DeviceLink> link;

  void SetUp() override { clock.SetAutoAdvance(true); }
};

TEST_F(OpenDeviceTest, OpensTheFirstMatchingDeviceThatOffersBothVendorCollections) {
  struct Case {
    const char* name;
    std::vector<DeviceSpec> devices;
    std::string wanted;
    int opened;  // -1: none
  };
  // In the first case, device 0 lacks the write collection, 1 has another product and 2 lacks the
  // read collection, so 3 is the first full match. An empty name matches any product. A success
  // always holds exactly two handles, one read and one write.
  const Case cases[] = {
      {"only one collection, other product, then a complete match",
       {{"Sim Mouse", kProduct, true, false},
        {"Sim Mouse", 0x0003, true, true},
        {"Sim Mouse", kProduct, false, true},
        {"Sim Mouse", kProduct, true, true}},
       "",
       3},
      {"first complete match when any name will do",
       {{"Other", kProduct, true, true}, {"Sim Mouse", kProduct, true, true}},
       "",
       0},
      {"product name chooses",
       {{"Other", kProduct, true, true}, {"Sim Mouse", kProduct, true, true}},
       "Sim Mouse",
       1},
      {"no device offers both",
       {{"Sim Mouse", kProduct, true, false}, {"Sim Mouse", kProduct, false, true}},
       "",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Present(c.devices);
    EXPECT_EQ(OpenRequest(c.wanted), c.opened >= 0 ? 1 : 0);
    EXPECT_EQ(link->DeviceOpenFlag, c.opened >= 0 ? 1 : 0);
    EXPECT_EQ(AnsweringMouse(), c.opened);
    EXPECT_EQ(simHid->OpenHandleCount(), c.opened >= 0 ? 2 : 0);
  }
}

TEST_F(OpenDeviceTest, ClosesOnlyTheHandlesItOpened) {
  Present({{"Sim Mouse", kProduct, true, true}, {"Sim Mouse", kProduct, true, true}});
  // Record handles on the second device, owned by the test and not the link.
  const HidHandle recordRead = simHid->Open("sim/dev1", HidOpenMode::kRead);
  const HidHandle recordWrite = simHid->Open("sim/dev1", HidOpenMode::kWrite);

  ASSERT_EQ(OpenRequest(""), 1);
  ASSERT_EQ(OpenRequest(""), 1);  // the second open replaces and closes the first one's handles
  // Each open takes dev0, the first match, and the second closes the first's pair, so 2 record
  // handles plus 2 open ones make 4.
  EXPECT_EQ(simHid->OpenHandleCount(), 4);

  link->UseRecordHandles(recordRead, recordWrite);  // the opened handles are let go
  EXPECT_EQ(simHid->OpenHandleCount(), 2);
  EXPECT_EQ(AnsweringMouse(), 1);

  link->DeviceRequest.Kind = ReqCloseDevice;
  EXPECT_EQ(ExecuteWriteRequest(*link), 1);
  EXPECT_EQ(link->HidReadHandle, kNoHidHandle);
  EXPECT_EQ(link->HidWriteHandle, kNoHidHandle);
  EXPECT_EQ(simHid->OpenHandleCount(), 2);  // the record's handles stay open
}

}  // namespace
}  // namespace mousecfg
