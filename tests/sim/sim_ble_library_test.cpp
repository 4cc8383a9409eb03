// The simulated Bluetooth library as the peer of a simulated mouse: report texts reach the mouse,
// reads are answered as events, connects and switches play the library's other events, and the
// mouse's buttons arrive as key report events.
#include "sim/sim_ble_library.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text/hex.h"
#include "sim/sim_mouse_buttons.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

// The message number given to Connect and expected back in every recorded event; it works out to
// 1024 + 1041 = 2065.
constexpr std::uint32_t kMessage = 0x0400 + 1041;

// One callback as recorded; the defaulted == compares all three fields, so whole vectors of events
// can be compared in one check.
struct Event {
  std::uint32_t message;
  int code;
  std::string payload;
  bool operator==(const Event&) const = default;
};

// Lets gtest print an Event in failure output: the code in hex and the payload in quotes, without
// the message number.
void PrintTo(const Event& e, std::ostream* os) { *os << std::hex << e.code << " \"" << e.payload << '"'; }

// The mutex guards the list so that OnBleEvent and Take do not race if they run on different
// threads.
class RecordingSink final : public BleEventSink {
 public:
  void OnBleEvent(std::uint32_t messageNumber, int eventCode, std::string payload) override {
    std::lock_guard lock(mutex_);
    events_.push_back({messageNumber, eventCode, std::move(payload)});
  }
  // Hands back every event since the last call and leaves the list empty, so each check sees only
  // the events of its own step.
  std::vector<Event> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Event> events_;
};

using Report = std::array<std::uint8_t, 41>;

// Builds a 41-byte report: bytes 0 to 5 are 6, 0, 0, the command, 7 and the sub-kind, bytes 6 and
// 7 stay 0, byte 8 is the length, and the payload starts at byte 9.
Report Command(std::uint8_t command, std::uint8_t subKind, std::vector<std::uint8_t> payload,
               std::uint8_t length = 0) {
  Report report{6, 0, 0, command, 7, subKind};
  // A read sends no payload but names how many bytes it wants, so Command(0x82, 3, {}, 2) has an
  // empty payload and 2 in byte 8.
  report[8] = length != 0 ? length : static_cast<std::uint8_t>(payload.size());
  std::copy(payload.begin(), payload.end(), report.begin() + 9);
  return report;
}

// As the program sends it: lower case, a blank after every byte.
std::string Text(const Report& report) { return FormatHexBytes(report) + " "; }

class SimBleLibraryTest : public testing::Test {
 protected:
  // Besides connecting, this drains the sink and requires exactly one link-up event, so later Take
  // calls start empty.
  void Connect() {
    ble.Connect("MouseA", &sink, kMessage);
    ASSERT_EQ(sink.Take(), (std::vector<Event>{{kMessage, kBleLinkUp, ""}}));
  }

  SimMouse mouse{""};
  SimBleLibrary ble{mouse};
  RecordingSink sink;
};

// The first two connects fail and the third succeeds; Connections keeps the device names of every
// attempt, failed ones included, so the first entry is the empty name of attempt 0.
TEST_F(SimBleLibraryTest, ConnectsOrFailsAsManyTimesAsTheSwitchSays) {
  ble.FailNextConnects(2);
  for (int attempt = 0; attempt < 3; ++attempt)
    ble.Connect(attempt == 0 ? "" : "MouseA,MouseA BT", &sink, kMessage);
  EXPECT_EQ(sink.Take(), (std::vector<Event>{{kMessage, kBleConnectFailed, ""},
                                             {kMessage, kBleConnectFailed, ""},
                                             {kMessage, kBleLinkUp, ""}}));
  EXPECT_TRUE(ble.LinkUp());
  EXPECT_EQ(ble.Connections().front().deviceNames, "");
  EXPECT_EQ(ble.Connections().back().deviceNames, "MouseA,MouseA BT");
}

TEST_F(SimBleLibraryTest, WritesReachTheMouseAndReadsAreAnsweredAsEventsInUpperCase) {
  Connect();
  EXPECT_EQ(ble.SendReport(Text(Command(0x02, 3, {0x10, 0x0E}))), 1);  // sleep time 3600 s
  EXPECT_EQ(mouse.State().sleepTime, (std::array<std::uint8_t, 2>{0x10, 0x0E}));
  // A write gives no event; only reads are answered.
  EXPECT_TRUE(sink.Take().empty());

  // The answer is the read report itself with the requested two bytes filled in at 9 and 10, and
  // its code is kBleReadAnswer + 2 because 0x82 has 2 in its low four bits.
  const Report read = Command(0x82, 3, {}, 2);
  EXPECT_EQ(ble.SendReport(Text(read)), 1);
  Report answer = read;
  answer[9] = 0x10;
  answer[10] = 0x0E;
  EXPECT_EQ(sink.Take(),
            (std::vector<Event>{{kMessage, kBleReadAnswer + 2, FormatHexBytes(answer, HexLetters::kUpper)}}));

  // The event's kind is the command's low four bits; a read the mouse does not know has no answer.
  EXPECT_EQ(ble.SendReport(Text(Command(0x89, 0, {}, 25))), 1);
  // 0x89 has 9 in its low four bits.
  EXPECT_EQ(sink.Take().at(0).code, kBleReadAnswer + 9);
  // An unknown read is still accepted with 1; it just leaves no event.
  EXPECT_EQ(ble.SendReport(Text(Command(0xB3, 0, {}, 1))), 1);
  EXPECT_TRUE(sink.Take().empty());
}

// SendReport gives 1 for a report that reached the mouse and 0 otherwise; each 0 case leaves the
// mouse state unchanged.
TEST_F(SimBleLibraryTest, SendsGiveZeroWhenTheReportCannotReachTheMouse) {
  const std::string write = Text(Command(0x02, 6, {3}));
  EXPECT_EQ(ble.SendReport(write), 0) << "before any connect";
  Connect();
  // Two failed sends leave liftOff at 0, and the third send is the one that sets it to 3.
  ble.FailNextSends(2);
  EXPECT_EQ(ble.SendReport(write), 0);
  EXPECT_EQ(ble.SendReport(write), 0);
  EXPECT_EQ(mouse.State().liftOff, 0);
  EXPECT_EQ(ble.SendReport(write), 1);
  EXPECT_EQ(mouse.State().liftOff, 3);

  std::string badDigit = write;
  // Each byte takes three characters, so characters 30 and 31 are the digits of byte 10, here
  // replaced by letters that are not hex digits.
  badDigit.replace(30, 2, "zz");
  // Too short (4 bytes), one byte too long (42 bytes), and a non-hex digit: each is refused with
  // 0.
  for (const std::string& text : {std::string("06 00 00 02"), write + "00 ", badDigit})
    EXPECT_EQ(ble.SendReport(text), 0) << "not 41 bytes in the report format: " << text;
  mouse.FailNextSets(1);
  EXPECT_EQ(ble.SendReport(write), 0) << "the mouse refused it";

  ble.Disconnect();
  EXPECT_EQ(ble.SendReport(write), 0) << "after a disconnect";
  // DisconnectCount counts the calls to Disconnect, here just the one.
  EXPECT_EQ(ble.DisconnectCount(), 1);
}

TEST_F(SimBleLibraryTest, SwitchesPlayTheLibrarysEvents) {
  struct Case {
    const char* name;
    std::function<void(SimBleLibrary&)> play;
    Event event;
    bool linkUpAfter;
  };
  const Case cases[] = {
      {"link down", [](SimBleLibrary& b) { b.DropLink(); }, {kMessage, kBleLinkDown, ""}, false},
      {"connect again",
       [](SimBleLibrary& b) { b.AskToConnectAgain(); },
       {kMessage, kBleConnectAgain, ""},
       true},
      {"link reset", [](SimBleLibrary& b) { b.ResetLink(); }, {kMessage, kBleLinkReset, ""}, true},
      {"battery", [](SimBleLibrary& b) { b.ReportBattery("5A"); }, {kMessage, kBleBattery, "5A"}, true},
  };
  // Playing every switch before any connect must give no events at all.
  for (const Case& c : cases) c.play(ble);
  EXPECT_TRUE(sink.Take().empty()) << "before any connect no one hears them";
  // Each case connects first, so the link-down of the first case does not carry over into the
  // next.
  for (const Case& c : cases) {
    Connect();
    c.play(ble);
    EXPECT_EQ(sink.Take(), std::vector<Event>{c.event}) << c.name;
    EXPECT_EQ(ble.LinkUp(), c.linkUpAfter) << c.name;
  }
}

// A press before the connect gives no event; a click afterwards gives a press report with bit 2
// set (keys = 4), then an empty release report.
TEST_F(SimBleLibraryTest, ButtonsArriveAsKeyReportEventsWhileTheLinkIsUp) {
  SimMouseButtons buttons(mouse);
  buttons.Press(2);
  EXPECT_TRUE(sink.Take().empty());
  Connect();
  buttons.Click(2);
  SimKeyReportState pressed;
  pressed.keys = 1 << 2;
  EXPECT_EQ(sink.Take(),
            (std::vector<Event>{
                {kMessage, kBleKeyReport, FormatHexBytes(SimKeyReport(pressed), HexLetters::kUpper)},
                {kMessage, kBleKeyReport, FormatHexBytes(SimKeyReport({}), HexLetters::kUpper)},
            }));
}

// The inner block ends the mouse and the library before the log is read; the line is in lower case
// without a trailing blank, unlike the text sent.
TEST(SimBleLibraryLog, BluetoothReportsAreLoggedLikeCableReports) {
  TempDir dir;
  const std::string log = (dir / "sim.log").string();
  {
    SimMouse mouse(log);
    SimBleLibrary ble(mouse);
    RecordingSink sink;
    ble.Connect("", &sink, kMessage);
    ble.SendReport(Text(Command(0x86, 0, {}, 20)));
  }
  std::ifstream in(log);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, FormatHexBytes(Command(0x86, 0, {}, 20)));
}

// With no mouse behind it, connects and sends succeed with 1 but raise no events, and every sent
// text is kept as it was given.
TEST(SimBleLibraryAlone, RecordsAndAnswersOneWithoutAMouse) {
  SimBleLibrary ble;
  RecordingSink sink;
  EXPECT_EQ(ble.Connect("MouseA", &sink, kMessage), 1);
  EXPECT_EQ(ble.SendReport("anything"), 1);
  EXPECT_TRUE(sink.Take().empty());
  EXPECT_EQ(ble.SentReports(), std::vector<std::string>{"anything"});
}

}  // namespace
}  // namespace mousecfg
