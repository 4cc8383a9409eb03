// HTTP over the loopback server: which addresses and redirect hops are asked at all, the limits
// that end a silent or endless reply, and downloads that replace the earlier file only when whole
// and as announced.
#include "platform/net/http.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fs/fs.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

using std::chrono_literals::operator""ms;

// kAbcSha256 is the SHA-256 of "abc" in base64. kAbdSha256 is a different well-formed digest, used
// where the announced value must not match the body "abc".
constexpr const char* kAbcSha256 = "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=";
constexpr const char* kAbdSha256 = "pS0VnyYrLG3bckphhAvvw26zDIiHekAwtly+himESck=";

// Short connect and request timeouts and a one-second low-speed window keep the failing cases from
// stalling the suite. Each fixture starts from these values, and tests change single fields.
HttpLimits QuickLimits() {
  HttpLimits limits;
  limits.connectTimeout = 2000ms;
  limits.requestTimeout = 2000ms;
  limits.downloadLowSpeedTime = std::chrono::seconds(1);
  return limits;
}

TEST(HttpAddressTest, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
  const std::pair<std::string_view, bool> cases[] = {
      {"https://example.org/a", true},   {"HTTPS://example.org", true},
      {"http://127.0.0.1:8000/x", true}, {"http://localhost/x", true},
      {"http://LOCALHOST/x", true},      {"http://[::1]:8080/x", true},
      {"http://example.org/x", false},   {"http://127.0.0.1.example.org/x", false},
      {"http://10.0.0.1/x", false},      {"file:///etc/passwd", false},
      {"ftp://example.org/x", false},    {"https://", false},
      {"example.org/x", false},          {"", false},
  };
  for (const auto& [address, allowed] : cases) EXPECT_EQ(IsAllowedHttpAddress(address), allowed) << address;
}

// Letters, digits and - . _ ~ pass through. Every other byte, including each byte of a UTF-8
// sequence, becomes '%' plus two upper-case hex digits.
TEST(HttpAddressTest, PercentEscapeKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(PercentEscape("My Mouse"), "My%20Mouse");
  EXPECT_EQ(PercentEscape("a/b?c#d%"), "a%2Fb%3Fc%23d%25");
  EXPECT_EQ(PercentEscape("1.0-rc_2~"), "1.0-rc_2~");
  EXPECT_EQ(PercentEscape("\xC3\xA9"), "%C3%A9");
}

// Each test gets its own loopback server, the quick limits and a temporary folder, all released
// with the fixture.
class HttpTest : public ::testing::Test {
 protected:
  LoopbackHttpServer server;
  HttpLimits limits = QuickLimits();
  TempDir dir;
};

// A 404 still returns its body as sent, just as a 200 does, so callers can read error replies.
TEST_F(HttpTest, AGetGivesStatusAndBodyOfAnyStatus) {
  server.Answer("/ok", {200, {}, "hello"});
  server.Answer("/gone", {404, {}, "{\"total\": 2}"});
  const HttpReply ok = HttpGet(server.Address("/ok"), limits);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "hello");
  EXPECT_EQ(ok.error, "");
  const HttpReply gone = HttpGet(server.Address("/gone"), limits);
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(gone.body, "{\"total\": 2}");
}

// A relative Location is resolved against the server, and each hop is asked only once. A redirect
// to a file address, or to plain http on another machine, ends the get with an error and an empty
// body, even though the redirect carried a body of its own.
TEST_F(HttpTest, RedirectsAreFollowedOnlyToAllowedAddresses) {
  server.Answer("/moved", {302, {{"Location", "/target"}}, "moved body"});
  server.Answer("/target", {200, {}, "arrived"});
  server.Answer("/to-file", {302, {{"Location", "file:///etc/passwd"}}, ""});
  server.Answer("/to-plain", {301, {{"Location", "http://example.org/x"}}, ""});
  server.Answer("/loop", {302, {{"Location", "/loop"}}, ""});

  const HttpReply followed = HttpGet(server.Address("/moved"), limits);
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "arrived");
  EXPECT_EQ(server.PathsAsked(), (std::vector<std::string>{"/moved", "/target"}));

  for (const char* refused : {"/to-file", "/to-plain"}) {
    const HttpReply reply = HttpGet(server.Address(refused), limits);
    EXPECT_NE(reply.error, "") << refused;
    EXPECT_EQ(reply.body, "") << refused;
  }
  // The loop never ends by itself, so only maxRedirects stops it.
  limits.maxRedirects = 3;
  const auto before = server.PathsAsked().size();
  EXPECT_NE(HttpGet(server.Address("/loop"), limits).error, "");
  EXPECT_EQ(server.PathsAsked().size() - before, 4u);  // the first ask and three redirects
}

// Status 0 with an error means no reply was received at all.
TEST_F(HttpTest, ARefusedAddressIsNeverAsked) {
  const HttpReply reply = HttpGet("http://example.org/x", limits);
  EXPECT_EQ(reply.status, 0);
  EXPECT_NE(reply.error, "");
}

// Against a cap of 100, bodies of 101 and 5000 bytes fail, while exactly 100 bytes is accepted.
TEST_F(HttpTest, ABodyOverTheCapOrASilentServerEndsTheGet) {
  limits.maxBodyBytes = 100;
  server.Answer("/big", {200, {}, std::string(101, 'x')});
  server.Answer("/big-unannounced", {200, {}, std::string(5000, 'x'), 0ms, std::nullopt, false});
  server.Answer("/fits", {200, {}, std::string(100, 'x')});
  server.Answer("/silent", {200, {}, "late", 5000ms});
  EXPECT_NE(HttpGet(server.Address("/big"), limits).error, "");
  EXPECT_NE(HttpGet(server.Address("/big-unannounced"), limits).error, "");
  EXPECT_EQ(HttpGet(server.Address("/fits"), limits).body.size(), 100u);

  // The server waits 5000ms before answering. A 300ms requestTimeout must end the get well within
  // the 3-second bound.
  limits.requestTimeout = 300ms;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_NE(HttpGet(server.Address("/silent"), limits).error, "");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

// Deterministic bytes: byte i is (7i + 3) mod 256, giving 3, 10, 17 for i = 0, 1, 2. Because 7 is
// odd, every value appears once in each 256 bytes.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

// For two sizes, the saved file must match byte for byte and carry no execute permission for
// owner, group or others (mode & 0111 is 0).
TEST_F(HttpTest, DownloadsArriveExactlyWithoutExecuteBits) {
  for (const std::size_t size : {std::size_t{1000}, std::size_t{1536}}) {
    const std::string path = "/file" + std::to_string(size);
    server.Answer(path, {200, {}, Pattern(size)});
    const fs::path target = dir / ("file" + std::to_string(size));
    EXPECT_TRUE(HttpDownload(server.Address(path), target, limits).Saved());
    EXPECT_EQ(ReadWholeFile(target), Pattern(size));
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0111, 0u) << size;
  }
}

// Failure cases: an error status, a reply cut short, a mismatching or unreadable announced
// SHA-256, and a body over maxDownloadBytes. In each, the earlier content must survive and no
// partial or temporary file may remain, so the folder holds only the target.
TEST_F(HttpTest, AFailedDownloadLeavesTheEarlierFileAsItWas) {
  const fs::path target = dir / "kept.bin";
  const std::string earlier = "earlier content\n";
  struct Case {
    const char* name;
    LoopbackReply reply;
  };
  const Case cases[] = {
      {"not found", {404, {}, "abc"}},
      {"cut short", {200, {}, Pattern(1500), 0ms, 500}},
      {"wrong sha-256 in Repr-Digest",
       {200, {{"Repr-Digest", std::string("sha-256=:") + kAbdSha256 + ":"}}, "abc"}},
      {"wrong sha-256 in Digest", {200, {{"Digest", std::string("SHA-256=") + kAbdSha256}}, "abc"}},
      {"unreadable sha-256", {200, {{"Repr-Digest", "sha-256=:nonsense:"}}, "abc"}},
      {"over the cap", {200, {}, std::string(3000, 'x')}},
  };
  limits.maxDownloadBytes = 2000;
  for (const Case& c : cases) {
    // The target is rewritten before each case, so every failure is judged against the same
    // earlier content.
    ASSERT_TRUE(AtomicWriteFile(target, earlier));
    server.Answer("/f", c.reply);
    const HttpDownloadResult result = HttpDownload(server.Address("/f"), target, limits);
    EXPECT_FALSE(result.Saved()) << c.name;
    EXPECT_EQ(ReadWholeFile(target), earlier) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.name;
  }
}

// The matching sha-256 is found among other digests in either header, and the body then replaces
// the earlier content.
TEST_F(HttpTest, ADownloadWhoseAnnouncedSha256MatchesIsKept) {
  const fs::path target = dir / "abc.txt";
  const std::vector<std::pair<std::string, std::string>> headers[] = {
      {{"Repr-Digest", std::string("sha-512=:AAAA:, sha-256=:") + kAbcSha256 + ":"}},
      {{"Digest", std::string("md5=AAAA, sha-256=") + kAbcSha256}},
  };
  for (const auto& announced : headers) {
    ASSERT_TRUE(AtomicWriteFile(target, "earlier"));
    server.Answer("/abc", {200, announced, "abc"});
    EXPECT_TRUE(HttpDownload(server.Address("/abc"), target, limits).Saved()) << announced[0].first;
    EXPECT_EQ(ReadWholeFile(target), "abc");
  }
}

// The name is the path's last segment after the query and fragment are cut off. An empty segment,
// "." or ".." gives no name. So does the ?a/b case, because its path is just "/" once the query is
// removed.
TEST(DownloadFileNameTest, IsTheLastPathSegmentWithoutQueryOrFragment) {
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"https://example.org/a/Kelvane.exe?x=1#y", "Kelvane.exe"},
      {"a/Kelvane.exe?x=1#y", "Kelvane.exe"},
      {"Kelvane.exe", "Kelvane.exe"},
      {"a/", std::nullopt},
      {"a/..", std::nullopt},
      {"a/.", std::nullopt},
      {"https://example.org/?a/b", std::nullopt},
  };
  for (const auto& [address, name] : cases) EXPECT_EQ(DownloadFileName(address), name) << address;
}

// DownloadFile creates the missing folder, names the file after the address without its query, and
// returns the written path. When the address yields no name, it returns nothing and creates no
// folder.
TEST_F(HttpTest, DownloadFileMakesItsFolderAndNamesTheFileAfterTheAddress) {
  server.Answer("/m/Kelvane.exe", {200, {}, Pattern(700)});
  const auto written = DownloadFile(server.Address("/m/Kelvane.exe?v=2"), dir / "123", limits);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, dir / "123" / "Kelvane.exe");
  EXPECT_EQ(ReadWholeFile(*written), Pattern(700));
  EXPECT_FALSE(DownloadFile(server.Address("/m/"), dir / "124", limits));
  EXPECT_FALSE(fs::exists(dir / "124"));
}

}  // namespace
}  // namespace mousecfg
