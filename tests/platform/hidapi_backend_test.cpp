#include "platform/hid/hidapi_backend.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

TEST(HidapiBackend, FailuresGiveMinusOneAndATextWithoutTouchingDevices) {
  HidapiBackend backend;
  EXPECT_EQ(backend.Open("/nonexistent/hidraw99", HidOpenMode::kWrite), kFailedHidHandle);
  EXPECT_FALSE(backend.LastError().empty());
  std::uint8_t report[41] = {6};
  EXPECT_EQ(backend.SetFeatureReport(7, report, sizeof report), -1);
  EXPECT_EQ(backend.GetFeatureReport(7, report, sizeof report), -1);
  backend.Close(7);
}

}  // namespace
}  // namespace mousecfg
