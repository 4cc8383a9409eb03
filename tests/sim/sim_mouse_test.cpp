/*
 * Drives a simulated mouse through the simulated HID backend as the program does, writing 41-byte
 * feature reports with Set and fetching answers with Get, and reading input reports on a separate
 * handle. A report carries the command in byte 3, a 16-bit value in bytes 6 and 7 and a length in
 * byte 8, with the payload from byte 9. In these tests each read command is its write command plus
 * 0x80, and the answer it stages is returned by the next Get. The tests cover stored values and
 * per-profile state, the answer being cleared on every command, switches that fail sets, gets or
 * reads, unplugging, waits for input and the report log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "sim/sim_hid_backend.h"
#include "support/read_on_thread.h"

namespace mousecfg {
namespace {

using Report = std::array<std::uint8_t, 41>;

// Unlike the Bluetooth reports byte 4 is 1, and value goes into bytes 6 and 7 low byte first, so
// 510 becomes 0xFE, 0x01 and 125 becomes 0x7D, 0x00.
Report Command(std::uint8_t command, std::uint8_t subKind, std::uint16_t value,
               std::vector<std::uint8_t> payload, std::uint8_t length = 0) {
  Report report{6,
                0,
                0,
                command,
                1,
                subKind,
                static_cast<std::uint8_t>(value & 0xFF),
                static_cast<std::uint8_t>(value >> 8)};
  report[8] = length != 0 ? length : static_cast<std::uint8_t>(payload.size());
  std::copy(payload.begin(), payload.end(), report.begin() + 9);
  return report;
}

class SimMouseTest : public testing::Test {
 protected:
  SimMouseTest() {
    // The mouse is registered under vendor 0x1209 and product 0x0001; Set and Get below both use
    // the write handle, and the read handle serves only input reports.
    const std::string path = backend_.AddMouse(mouse_, 0x1209, 0x0001, "Sim Mouse");
    readHandle_ = backend_.Open(path, HidOpenMode::kRead);
    writeHandle_ = backend_.Open(path, HidOpenMode::kWrite);
  }
  int Set(const Report& report) {
    return backend_.SetFeatureReport(writeHandle_, report.data(), report.size());
  }
  Report Get(int* result = nullptr) {
    // Byte 0 is preset to report number 6 before the fetch.
    Report reply{6};
    const int got = backend_.GetFeatureReport(writeHandle_, reply.data(), reply.size());
    if (result != nullptr) *result = got;
    return reply;
  }
  std::vector<std::uint8_t> Answer(const Report& reply) {
    // Takes reply[8] bytes from byte 9, so a reply with length 0 gives an empty answer.
    return {reply.begin() + 9, reply.begin() + 9 + reply[8]};
  }

  SimMouse mouse_{""};
  SimHidBackend backend_;
  HidHandle readHandle_ = 0;
  HidHandle writeHandle_ = 0;
};

TEST_F(SimMouseTest, StartsWithStatusAnswerAndProfileZero) {
  Set(Command(0x81, 0, 0, {}, 3));
  // A fresh mouse answers the 0x81 status read with 1, 100, 4, and the profile read (0x82,
  // sub-kind 2) with profile 0.
  EXPECT_EQ(Answer(Get()), (std::vector<std::uint8_t>{1, 100, 4}));
  Set(Command(0x82, 2, 0, {}, 1));
  EXPECT_EQ(Answer(Get()), (std::vector<std::uint8_t>{0}));
}

TEST_F(SimMouseTest, AnswersWhatWasWrittenAndEchoesTheCommand) {
  struct Case {
    const char* name;
    Report write;
    Report read;
    std::vector<std::uint8_t> answer;
  };
  // The value is a byte offset into the block: "stamp of profile 2" writes at offset 4 of an
  // 8-byte block, and "last bytes of a macro slot" writes 5, 6, 7 at 510 but reads 32 from 496, so
  // 5 and 6 land at answer positions 14 and 15 and the answer stops at 16 bytes, which is where
  // byte 7 would have gone.
  const Case cases[] = {
      {"stamp of profile 2",
       Command(0x02, 1, 4, {0x12, 0x34}),
       Command(0x82, 1, 0, {}, 8),
       {0, 0, 0, 0, 0x12, 0x34, 0, 0}},
      {"extra key 1", Command(0x05, 0, 4, {1, 2, 3, 4}), Command(0x85, 0, 4, {}, 4), {1, 2, 3, 4}},
      {"lighting block of mode 5",
       Command(0x09, 0, 125, {7, 8, 9}),
       Command(0x89, 0, 125, {}, 25),
       {7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"second chunk of macro slot 15",
       Command(0x08, 15, 32, {5, 6}),
       Command(0x88, 15, 32, {}, 32),
       {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"last bytes of a macro slot",
       Command(0x08, 0, 510, {5, 6, 7}),
       Command(0x88, 0, 496, {}, 32),
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6}},
      {"option of command 10 sub-kind 5", Command(0x0A, 5, 0, {9}), Command(0x8A, 5, 0, {}, 1), {9}},
  };
  // Each case writes, then sends the read, then fetches; 41, the full report size, is what Set
  // gives back on success.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Set(c.write), 41);
    ASSERT_EQ(Set(c.read), 41);
    const Report reply = Get();
    EXPECT_EQ(Answer(reply), c.answer);
    // Bytes 3 to 7 of the reply (command, the 1, sub-kind and value) must echo the read command.
    EXPECT_TRUE(std::equal(reply.begin() + 3, reply.begin() + 8, c.read.begin() + 3));
  }
}

TEST_F(SimMouseTest, KeepsKeyActionsDpiAndLightingPerSelectedProfile) {
  // Key actions are written at value 8 in profile 0, then profile 1 is selected with command 0x02,
  // sub-kind 2, and other actions are written there.
  Set(Command(0x04, 0, 8, {1, 1, 1, 1}));
  Set(Command(0x02, 2, 0, {1}));
  Set(Command(0x04, 0, 8, {2, 2, 2, 2}));
  Set(Command(0x02, 2, 0, {9}));  // no such profile: stays on 1
  Set(Command(0x84, 0, 8, {}, 4));
  EXPECT_EQ(Answer(Get()), (std::vector<std::uint8_t>{2, 2, 2, 2}));
  // Back on profile 0, the first actions come back unchanged, so each profile holds its own copy.
  Set(Command(0x02, 2, 0, {0}));
  Set(Command(0x84, 0, 8, {}, 4));
  EXPECT_EQ(Answer(Get()), (std::vector<std::uint8_t>{1, 1, 1, 1}));
}

TEST_F(SimMouseTest, ClearsItsAnswerOnEachNewCommand) {
  Set(Command(0x81, 0, 0, {}, 3));
  // A write after the status read leaves the answer length at 0 rather than keeping the earlier
  // answer.
  Set(Command(0x03, 0, 0, {2}));
  EXPECT_EQ(Get()[8], 0);
  Set(Command(0x8B, 0, 0, {}, 32));  // a read it has no answer for
  EXPECT_EQ(Get()[8], 0);
}

TEST_F(SimMouseTest, FaultSwitches) {
  // A failed set gives -1, leaves an error text and does not change the state; the next set goes
  // through.
  mouse_.FailNextSets(1);
  EXPECT_EQ(Set(Command(0x03, 0, 0, {4})), -1);
  EXPECT_FALSE(backend_.LastError().empty());
  EXPECT_EQ(mouse_.State().reportRate, 0);
  EXPECT_EQ(Set(Command(0x03, 0, 0, {4})), 41);
  EXPECT_EQ(mouse_.State().reportRate, 4);

  mouse_.FailNextGets(1);
  Set(Command(0x83, 0, 0, {}, 1));
  int result = 0;
  // The failed Get gives -1 yet still fills the buffer with the staged answer, and the answer
  // stays for the Get that follows.
  EXPECT_EQ(Answer(Get(&result)), (std::vector<std::uint8_t>{4}));
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Answer(Get(&result)), (std::vector<std::uint8_t>{4}));
  EXPECT_EQ(result, 41);

  // A silenced read stages no answer (length 0); the read after it is answered again.
  mouse_.SilenceNextReads(1);
  Set(Command(0x83, 0, 0, {}, 1));
  EXPECT_EQ(Get()[8], 0);
  Set(Command(0x83, 0, 0, {}, 1));
  EXPECT_EQ(Get()[8], 1);

  // A fault may wait for some occasions to pass first.
  mouse_.FailNextSets(1, 1);
  // With FailNextSets(1, 1) the first set passes, the second fails, and the third passes again.
  EXPECT_EQ(Set(Command(0x03, 0, 0, {2})), 41);
  EXPECT_EQ(Set(Command(0x03, 0, 0, {8})), -1);
  EXPECT_EQ(Set(Command(0x03, 0, 0, {8})), 41);
  EXPECT_EQ(mouse_.State().reportRate, 8);
}

TEST_F(SimMouseTest, UnpluggedMouseFailsEverythingUntilPluggedInAgain) {
  // The mouse takes two more sets and then counts as unplugged; from then on gets, sets and input
  // reads fail with "No such device", and reportRate keeps the 2 written before.
  mouse_.UnplugAfterSets(2);
  EXPECT_EQ(Set(Command(0x03, 0, 0, {2})), 41);
  EXPECT_FALSE(mouse_.Unplugged());
  EXPECT_EQ(Set(Command(0x83, 0, 0, {}, 1)), 41);  // the last set it takes
  EXPECT_TRUE(mouse_.Unplugged());
  int result = 0;
  Get(&result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(backend_.LastError(), "No such device");
  EXPECT_EQ(Set(Command(0x03, 0, 0, {8})), -1);
  // A report queued while unplugged is not lost: after PlugIn the read returns its 2 bytes.
  mouse_.QueueInputReport({5, 1});
  std::array<std::uint8_t, 8> input{};
  EXPECT_EQ(backend_.ReadInputReport(readHandle_, input.data(), input.size(), std::stop_token{}), -1);
  EXPECT_EQ(mouse_.State().reportRate, 2);

  mouse_.PlugIn();
  EXPECT_EQ(backend_.ReadInputReport(readHandle_, input.data(), input.size(), std::stop_token{}), 2);
  EXPECT_EQ(Set(Command(0x03, 0, 0, {8})), 41);
  EXPECT_EQ(mouse_.State().reportRate, 8);
  // UnplugAfterSets(0) unplugs at once, so the very next set fails.
  mouse_.UnplugAfterSets(0);
  EXPECT_EQ(Set(Command(0x03, 0, 0, {4})), -1);
}

// Each case starts a read with nothing queued and ends the wait in a different way: a 3-byte
// report gives 3, the reader's stop gives 0, and the mouse or its node vanishing or the handle
// closing each give -1 with its own error text.
TEST(SimInputRead, AReadWithNoReportWaitsUntilAReportComesTheMouseGoesOrTheReaderStops) {
  struct Case {
    const char* name;
    std::function<void(SimMouse&, SimHidBackend&, const std::string& path, HidHandle, std::jthread&)> act;
    int result;
    const char* error;
  };
  const Case cases[] = {
      {"a report",
       [](SimMouse& m, auto&, auto&, auto, auto&) {
         m.QueueInputReport({5, 1, 0});
       },
       3, ""},
      {"the reader's stop", [](auto&, auto&, auto&, auto, std::jthread& r) { r.request_stop(); }, 0, ""},
      {"the mouse vanishing", [](SimMouse& m, auto&, auto&, auto, auto&) { m.UnplugAfterSets(0); }, -1,
       "No such device"},
      {"the node's removal",
       [](auto&, SimHidBackend& b, const std::string& path, auto, auto&) { b.RemovePath(path); }, -1,
       "No such device"},
      {"the handle closed", [](auto&, SimHidBackend& b, auto&, HidHandle h, auto&) { b.Close(h); }, -1,
       "no such handle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimMouse mouse("");
    SimHidBackend backend;
    const std::string path = backend.AddMouse(mouse, 0x1209, 0x0001, "Sim Mouse");
    const HidHandle handle = backend.Open(path, HidOpenMode::kRead);
    // ReadWhile runs the read while the act is played and hands the act the reader thread, so a
    // case can ask that thread to stop.
    const ReadOutcome read = ReadWhile(
        backend, handle, [&](std::jthread& reader) { c.act(mouse, backend, path, handle, reader); });
    EXPECT_EQ(read.result, c.result);
    EXPECT_EQ(read.error, c.error);
  }
}

TEST(SimMouseLog, WritesOneHexLinePerReportThatReachedTheMouse) {
  const auto path =
      std::filesystem::temp_directory_path() / ("mousecfg_sim_log_" + std::to_string(getpid()) + ".txt");
  std::filesystem::remove(path);
  {
    SimMouse mouse(path.string());
    Report report = Command(0x03, 0, 0, {2});
    mouse.TakeFeatureReport(report);
    mouse.FailNextSets(1);
    // The second report is refused by the fault switch, so only the first one is logged.
    mouse.TakeFeatureReport(report);
  }
  std::ifstream log(path);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(log, line)) lines.push_back(line);
  std::filesystem::remove(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 30), "06 00 00 03 01 00 00 00 01 02 ");
  // Forty-one bytes at three characters each, minus the blank after the last, make 122 characters;
  // the first 30 characters are the first ten bytes.
  EXPECT_EQ(lines[0].size(), 41u * 3 - 1);
}

}  // namespace
}  // namespace mousecfg
