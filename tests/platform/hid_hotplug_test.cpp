/*
 * Checks that a hidraw path from sysfs yields the vendor and product ids of its enclosing HID
 * device directory, named as bus:vendor:product.instance, and that malformed or absent directories
 * yield none. It also checks that the udev source can start, stop and start again.
 */
#include "platform/hid/hid_hotplug.h"

#include <gtest/gtest.h>

#include "platform/hid/udev_hotplug_source.h"

namespace mousecfg {
namespace {

// When vendorId is negative the parse must fail and productId is not looked at.
struct IdsCase {
  const char* path;
  int vendorId;  // -1: no ids
  int productId;
};

class HidNoticeIdsTest : public ::testing::TestWithParam<IdsCase> {};

// With two device directories in the path, the third case expects product 0002, the one nearer
// hidraw.
TEST_P(HidNoticeIdsTest, ComeFromTheParentHidDevice) {
  const auto ids = ParseHidNoticeIds(GetParam().path);
  if (GetParam().vendorId < 0) {
    EXPECT_FALSE(ids);
    return;
  }
  ASSERT_TRUE(ids);
  EXPECT_EQ(ids->vendorId, GetParam().vendorId);
  EXPECT_EQ(ids->productId, GetParam().productId);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HidNoticeIdsTest,
    ::testing::Values(
        IdsCase{"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:1209:0001.0004/"
                "hidraw/hidraw3",
                0x1209, 0x0001},
        IdsCase{"/sys/devices/virtual/misc/uhid/0005:046D:B01A.000C/hidraw/hidraw5", 0x046D, 0xB01A},
        IdsCase{"/sys/devices/x/0003:1209:0001.0004/0003:1209:0002.0005/hidraw/hidraw1", 0x1209, 0x0002},
        IdsCase{"/sys/devices/virtual/misc/uhid/hidraw/hidraw5", -1, 0},
        IdsCase{"/sys/devices/x/0003:12G9:0001.0004/hidraw/hidraw1", -1, 0},
        IdsCase{"/sys/devices/x/0003:1209:0001/hidraw/hidraw1", -1, 0}, IdsCase{"", -1, 0}));

// Start returns false where no monitor can be opened, so the test skips instead of failing.
TEST(UdevHotplugSourceTest, StopsAfterStartAndCanStartAgain) {
  UdevHotplugSource source;
  if (!source.Start([](const HidDeviceNotice&) {})) GTEST_SKIP() << "no udev monitor here";
  source.Stop();
  EXPECT_TRUE(source.Start([](const HidDeviceNotice&) {}));
  source.Stop();
}

}  // namespace
}  // namespace mousecfg
