// The SHA-256 a server announces for a body: found among other digests, in any letter case of its
// name, and told apart from a value that cannot be one.
#include "platform/net/content_digest.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

using Kind = AnnouncedSha256::Kind;

// Base64 of the SHA-256 of the bytes "abc", as Sha256OfKnownBytes confirms; it decodes to
// kSha256Bytes bytes.
const std::string kAbc = "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=";

// Repr-Digest expects the digest as a colon-delimited byte sequence and ignores parameters after
// ';'. Digest expects bare base64. In both, the algorithm name matches in any letter case. A
// sha-256 entry that does not decode to exactly kSha256Bytes is kMalformed rather than kAbsent.
// bytes stays empty unless kind is kPresent.
TEST(ContentDigestTest, FindsTheSha256OfReprDigestAndDigestValues) {
  struct Case {
    AnnouncedSha256 (*parse)(std::string_view);
    std::string value;
    Kind kind;
  };
  const Case cases[] = {
      {Sha256OfReprDigest, "sha-256=:" + kAbc + ":", Kind::kPresent},
      {Sha256OfReprDigest, "sha-512=:AAAA:, SHA-256=:" + kAbc + ":;p=1", Kind::kPresent},
      {Sha256OfReprDigest, "sha-512=:AAAA:", Kind::kAbsent},
      {Sha256OfReprDigest, "", Kind::kAbsent},
      {Sha256OfReprDigest, "sha-256=" + kAbc, Kind::kMalformed},  // not a byte sequence
      {Sha256OfReprDigest, "sha-256=:AAAA:", Kind::kMalformed},   // too short
      {Sha256OfReprDigest, "sha-256=:", Kind::kMalformed},
      {Sha256OfDigest, "MD5=AAAA, sha-256=" + kAbc, Kind::kPresent},
      {Sha256OfDigest, "SHA-256=" + kAbc.substr(1), Kind::kMalformed},
      {Sha256OfDigest, "SHA-256=" + kAbc + "=", Kind::kMalformed},
      {Sha256OfDigest, "SHA=" + kAbc, Kind::kAbsent},
  };
  std::string abc;
  ASSERT_TRUE(DecodeBase64(kAbc, abc));
  ASSERT_EQ(abc.size(), kSha256Bytes);
  for (const Case& c : cases) {
    const AnnouncedSha256 announced = c.parse(c.value);
    EXPECT_EQ(announced.kind, c.kind) << c.value;
    EXPECT_EQ(announced.bytes, c.kind == Kind::kPresent ? abc : "") << c.value;
  }
}

// Only the header block of the last response counts, so the redirect's Digest is ignored. Repeated
// fields are joined with ", " after surrounding spaces are trimmed, and a missing field gives an
// empty string.
TEST(ContentDigestTest, HeaderValuesComeFromTheLastResponseWithRepeatedLinesJoined) {
  const std::string headers =
      "HTTP/1.1 302 Found\r\nDigest: old\r\n\r\n"
      "HTTP/1.1 200 OK\r\ndigest: a\r\nRepr-Digest: b\r\nDIGEST:  c \r\n\r\n";
  EXPECT_EQ(HttpHeaderValue(headers, "Digest"), "a, c");
  EXPECT_EQ(HttpHeaderValue(headers, "Repr-Digest"), "b");
  EXPECT_EQ(HttpHeaderValue(headers, "Content-Length"), "");
}

// Feeding "abc" in two pieces still yields the digest of "abc", so each Add extends the input
// instead of replacing it.
TEST(ContentDigestTest, Sha256OfKnownBytes) {
  Sha256Digest digest;
  digest.Add("a");
  digest.Add("bc");
  std::string abc;
  ASSERT_TRUE(DecodeBase64(kAbc, abc));
  EXPECT_EQ(digest.Finish(), abc);
}

}  // namespace
}  // namespace mousecfg
