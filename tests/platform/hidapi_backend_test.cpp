/*
 * Checks the hidraw backend. Failures give kFailedHidHandle from Open or -1 from report calls,
 * with a LastError text. An errno, together with whether the node still exists, maps to an
 * HidErrorCause. Input reads block until something ends them. A named pipe in the temp directory
 * acts as the node, and its writing end acts as the device. ReadWhile hands each case's action the
 * reader thread so the case can end the read while it waits.
 */
#include "platform/hid/hidapi_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

#include "platform/hid/hid_error.h"
#include "support/read_on_thread.h"

namespace mousecfg {
namespace {

// Handle 7 never came from Open, so every report call on it must fail; Close on it has nothing to
// check but that it returns.
TEST(HidapiBackend, FailuresGiveMinusOneAndATextWithoutTouchingDevices) {
  HidapiBackend backend;
  EXPECT_EQ(backend.Open("/nonexistent/hidraw99", HidOpenMode::kWrite), kFailedHidHandle);
  EXPECT_FALSE(backend.LastError().empty());
  EXPECT_EQ(backend.Open("/nonexistent/hidraw99", HidOpenMode::kRead), kFailedHidHandle);
  EXPECT_FALSE(backend.LastError().empty());
  // Report buffers put the report number, 6, in the first byte, with the rest zero.
  std::uint8_t report[41] = {6};
  EXPECT_EQ(backend.SetFeatureReport(7, report, sizeof report), -1);
  EXPECT_EQ(backend.GetFeatureReport(7, report, sizeof report), -1);
  EXPECT_EQ(backend.ReadInputReport(7, report, sizeof report, std::stop_token{}), -1);
  backend.Close(7);
}

// ENODEV means gone even while the node exists. EIO and EPIPE count as gone only once the node has
// left, so a stall on a present node stays kOther.
TEST(HidapiBackend, OnlyAFailureThatMeansTheDeviceLeftSaysItIsGone) {
  struct Case {
    const char* name;
    int error;
    bool nodePresent;
    HidErrorCause cause;
  };
  const Case cases[] = {
      {"no such device", ENODEV, true, HidErrorCause::kDeviceGone},
      {"an I/O error on a node udev has removed", EIO, false, HidErrorCause::kDeviceGone},
      {"a broken pipe on a node udev has removed", EPIPE, false, HidErrorCause::kDeviceGone},
      {"an I/O error on a node still there (a stall)", EIO, true, HidErrorCause::kOther},
      {"try again", EAGAIN, true, HidErrorCause::kOther},
      {"timed out", ETIMEDOUT, true, HidErrorCause::kOther},
      {"a short write (no error from the system)", 0, true, HidErrorCause::kOther},
  };
  for (const Case& c : cases) EXPECT_EQ(HidrawErrorCause(c.error, c.nodePresent), c.cause) << c.name;

  HidapiBackend backend;
  std::uint8_t report[41] = {6};
  EXPECT_EQ(backend.SetFeatureReport(7, report, sizeof report), -1);
  // A handle that was never opened fails as kOther, not as a departed device.
  EXPECT_EQ(backend.LastErrorCause(), HidErrorCause::kOther) << "an unknown handle";
}

// A named pipe stands in for a hidraw node, its writing end for the device: a read handle waits on
// it as on a device.
class HidrawReadTest : public ::testing::Test {
 protected:
  // A pipe left by an earlier run is removed first, because mkfifo fails on an existing path.
  HidrawReadTest() {
    std::filesystem::remove(node_);
    EXPECT_EQ(::mkfifo(node_.c_str(), 0600), 0);
  }
  ~HidrawReadTest() override { std::filesystem::remove(node_); }

  // The process id in the name keeps concurrent test processes off the same pipe.
  const std::filesystem::path node_ =
      std::filesystem::temp_directory_path() / ("mousecfg_hidraw_" + std::to_string(::getpid()));
  HidapiBackend backend_;
};

TEST_F(HidrawReadTest, AReadWaitsUntilAReportComesTheDeviceGoesTheHandleClosesOrTheReaderStops) {
  struct Case {
    const char* name;
    std::function<void(HidHandle, std::jthread& reader, int& device)> act;
    int result;
  };
  // A report gives its byte count, a stop request gives 0, and a closed handle or a vanished
  // writer gives -1.
  const Case cases[] = {
      {"a report",
       [](HidHandle, std::jthread&, int& device) {
         const std::uint8_t report[3] = {5, 1, 0};
         EXPECT_EQ(::write(device, report, sizeof report), 3);
       },
       3},
      {"the reader's stop", [](HidHandle, std::jthread& reader, int&) { reader.request_stop(); }, 0},
      {"the handle closed", [this](HidHandle handle, std::jthread&, int&) { backend_.Close(handle); }, -1},
      {"the device gone", [](HidHandle, std::jthread&, int& device) { ::close(std::exchange(device, -1)); },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HidHandle handle = backend_.Open(node_.string(), HidOpenMode::kRead);
    ASSERT_GT(handle, 0) << backend_.LastError();
    // The read end is opened first, since opening a FIFO write-only with O_NONBLOCK fails while no
    // reader has it open.
    int device = ::open(node_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(device, 0);
    const ReadOutcome read =
        ReadWhile(backend_, handle, [&](std::jthread& reader) { c.act(handle, reader, device); });
    EXPECT_EQ(read.result, c.result);
    // An error text must come with exactly the failing results, never with 0 or a byte count.
    EXPECT_EQ(read.error.empty(), c.result >= 0) << read.error;
    if (device >= 0) ::close(device);
    backend_.Close(handle);
  }
}

// On a removal the program closes the device's handles while a write may still be using them.
TEST_F(HidrawReadTest, AHandleClosedAfterItsNodeLeftSaysTheDeviceIsGone) {
  std::uint8_t report[8] = {};
  // The same close-then-read sequence is run twice, and the cause depends only on whether the node
  // existed when the handle closed.
  const HidHandle kept = backend_.Open(node_.string(), HidOpenMode::kRead);
  ASSERT_TRUE(IsOpenHidHandle(kept));
  backend_.Close(kept);
  EXPECT_EQ(backend_.ReadInputReport(kept, report, sizeof report, {}), -1);
  EXPECT_EQ(backend_.LastErrorCause(), HidErrorCause::kOther) << "closed while its node was there";

  const HidHandle removed = backend_.Open(node_.string(), HidOpenMode::kRead);
  ASSERT_TRUE(IsOpenHidHandle(removed));
  // Removing the node before Close mimics udev deleting it on unplug.
  std::filesystem::remove(node_);
  backend_.Close(removed);
  EXPECT_EQ(backend_.ReadInputReport(removed, report, sizeof report, {}), -1);
  EXPECT_EQ(backend_.LastErrorCause(), HidErrorCause::kDeviceGone);
}

// A handle opened for reading refuses both feature report directions.
TEST_F(HidrawReadTest, AReadHandleTakesNoFeatureReports) {
  const HidHandle handle = backend_.Open(node_.string(), HidOpenMode::kRead);
  std::uint8_t report[41] = {6};
  EXPECT_EQ(backend_.SetFeatureReport(handle, report, sizeof report), -1);
  EXPECT_EQ(backend_.GetFeatureReport(handle, report, sizeof report), -1);
  backend_.Close(handle);
}

}  // namespace
}  // namespace mousecfg
