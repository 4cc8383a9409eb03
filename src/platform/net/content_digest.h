#pragma once
// The SHA-256 a server announces for a response body, and the SHA-256 of the bytes that arrived:
// a download is kept only when the two agree. Servers name it in "Repr-Digest" (a structured-field
// dictionary: sha-256=:BASE64:) or in the older "Digest" (SHA-256=BASE64). Plain functions and one
// small class; any thread.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace mousecfg {

inline constexpr std::size_t kSha256Bytes = 32;

struct AnnouncedSha256 {
  enum class Kind {
    kAbsent,     // the value names no SHA-256: nothing to compare
    kMalformed,  // it names one that is no 32-byte base64 value: the body cannot be trusted
    kPresent,
  };
  Kind kind = Kind::kAbsent;
  std::string bytes;  // the 32 bytes when present
};

// The sha-256 member of a "Repr-Digest" value; the member name is compared without regard to case.
AnnouncedSha256 Sha256OfReprDigest(std::string_view value);
// The SHA-256 entry of a "Digest" value (algorithm name without regard to case).
AnnouncedSha256 Sha256OfDigest(std::string_view value);

// The value of a header in the last response of a header block (lines "Name: value", a status
// line starting a new response); several lines of the name are joined with ", ". Names are
// compared without regard to case; nothing when the response has no such line.
std::string HttpHeaderValue(std::string_view headers, std::string_view name);

// Standard base64 with padding; nothing for any other text.
bool DecodeBase64(std::string_view text, std::string& bytes);

class Sha256Digest {
 public:
  Sha256Digest();
  ~Sha256Digest();
  Sha256Digest(const Sha256Digest&) = delete;
  Sha256Digest& operator=(const Sha256Digest&) = delete;

  void Add(std::string_view bytes);
  // The 32 bytes of what was added; the digest is finished then.
  std::string Finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace mousecfg
