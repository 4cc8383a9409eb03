// The device threads' way to the main window: posts with owned payloads, sends answered by the
// UI thread, and waits that end on a stop request or when the program stops.
#include "app/main_window_loop_channel.h"

#include <gtest/gtest.h>

#include <future>

#include "platform/dui/window.h"

namespace mousecfg {
namespace {

// The payload carries a name, so the echo window can show which posted payload reached it.
struct NamedPayload final : WindowMessagePayload {
  explicit NamedPayload(std::string n) : name(std::move(n)) {}
  std::string name;
};

// The test window records each user message as its offset above WM_USER, with ":name" added when a
// NamedPayload came with it. It answers wParam + 1, so the result of a send can be checked.
class EchoWindow : public CWindowWnd {
 public:
  std::string GetWindowClassName() const override { return "EchoWnd"; }
  std::vector<std::string> seen;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM) override {
    // Messages below WM_USER are answered with 0 and not recorded, so only the channel's messages
    // land in seen.
    if (message < WM_USER) return 0;
    const ChannelPayload* payload = MessagePayload<ChannelPayload>();
    // The dynamic_cast gives null for any other payload type, and such a message is then recorded
    // without a name.
    const auto* named = payload ? dynamic_cast<const NamedPayload*>(payload->get()) : nullptr;
    seen.push_back(std::to_string(message - WM_USER) + (named ? ":" + named->name : ""));
    // A send with wParam 41 is answered with 42.
    return static_cast<LRESULT>(wParam + 1);
  }
};

class LoopChannelTest : public ::testing::Test {
 protected:
  LoopChannelTest() {
    window.Create(kNoWindow, "echo", 0, 0);
    // The channel needs the window's handle before anything is posted or sent through it.
    channel.SetWindow(window.GetHWND());
  }
  // Pumps until the future is ready.
  template <class T>
  T PumpFor(std::future<T>& result) {
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) loop.PumpPending();
    // The future becomes ready only because the loop above kept pumping; a send from another
    // thread is answered only while the UI thread pumps.
    return result.get();
  }

  ManualClock clock;
  MessageLoop loop{clock};
  EchoWindow window;
  MainWindowLoopChannel channel{loop};
};

TEST_F(LoopChannelTest, PostsAndSendsReachTheWindowInOrder) {
  channel.Post(WM_USER + 1, 0, 0, std::make_unique<NamedPayload>("notice"));
  // The send comes from another thread, so it waits until PumpFor runs the loop.
  auto sent = std::async(std::launch::async, [&] { return channel.Send(WM_USER + 2, 41, 0); });
  EXPECT_EQ(PumpFor(sent), 42);
  EXPECT_EQ(channel.Send(WM_USER + 3, 6, 0), 7);  // from the UI thread itself: at once
  // The post was made before the sends, and it is recorded before them.
  EXPECT_EQ(window.seen, (std::vector<std::string>{"1:notice", "2", "3"}));
}

TEST_F(LoopChannelTest, AStoppedWaitGivesUpAndItsCallNeverRuns) {
  std::stop_source stop;
  bool ran = false;
  auto invoked =
      std::async(std::launch::async, [&] { return channel.Invoke([&] { ran = true; }, stop.get_token()); });
  // The loop is not pumped, so after 20 ms the Invoke is still waiting.
  ASSERT_EQ(invoked.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  stop.request_stop();
  // Once the stop token fires, Invoke gives up and returns false.
  EXPECT_FALSE(invoked.get());
  // Pumping afterwards shows that the call that gave up was not left queued to run later.
  loop.PumpPending();
  EXPECT_FALSE(ran);
}

TEST_F(LoopChannelTest, StoppingTheChannelReleasesEveryWaitingSender) {
  auto sent = std::async(std::launch::async, [&] { return channel.Send(WM_USER + 2, 41, 0); });
  ASSERT_EQ(sent.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  // Stop releases the waiting Send, which returns 0 instead of the window's answer.
  channel.Stop();
  EXPECT_EQ(sent.get(), 0);
  // An Invoke after Stop returns false without waiting.
  auto later = std::async(std::launch::async, [&] { return channel.Invoke([] {}); });
  EXPECT_FALSE(later.get());
  loop.PumpPending();
  // Nothing reaches the window, not even the message of the send that was released.
  EXPECT_TRUE(window.seen.empty());
}

}  // namespace
}  // namespace mousecfg
