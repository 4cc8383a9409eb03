#include "platform/net/content_digest.h"

#include <openssl/evp.h>

#include <vector>

#include "platform/text/text.h"

namespace mousecfg {
namespace {

std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

AnnouncedSha256 FromBase64(std::string_view text) {
  AnnouncedSha256 announced{AnnouncedSha256::Kind::kMalformed, {}};
  if (DecodeBase64(text, announced.bytes) && announced.bytes.size() == kSha256Bytes)
    announced.kind = AnnouncedSha256::Kind::kPresent;
  else
    announced.bytes.clear();
  return announced;
}

// Each "name=value" member of a comma-separated list whose name is sha-256 (any case); the last one
// counts, as a repeated dictionary key does.
template <class ValueOf>
AnnouncedSha256 LastSha256Member(std::string_view list, ValueOf valueOf) {
  AnnouncedSha256 announced;
  for (const std::string_view member : SplitOn(list, ',')) {
    const std::string_view trimmed = TrimBlanksAndTabs(member);
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos ||
        !EqualsIgnoreCase(TrimBlanksAndTabs(trimmed.substr(0, equals)), "sha-256"))
      continue;
    announced = valueOf(TrimBlanksAndTabs(trimmed.substr(equals + 1)));
  }
  return announced;
}

}  // namespace

bool DecodeBase64(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  unsigned buffer = 0;
  int bits = 0;
  for (size_t i = 0; i < text.size() - padding; ++i) {
    const int digit = Base64Digit(text[i]);
    if (digit < 0) return false;
    buffer = (buffer << 6) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return true;
}

AnnouncedSha256 Sha256OfReprDigest(std::string_view value) {
  return LastSha256Member(value, [](std::string_view item) {
    // A byte sequence ":BASE64:", perhaps followed by parameters (";name=value").
    item = item.substr(0, item.find(';'));
    item = TrimBlanksAndTabs(item);
    if (item.size() < 2 || item.front() != ':' || item.back() != ':')
      return AnnouncedSha256{AnnouncedSha256::Kind::kMalformed, {}};
    return FromBase64(item.substr(1, item.size() - 2));
  });
}

AnnouncedSha256 Sha256OfDigest(std::string_view value) { return LastSha256Member(value, FromBase64); }

std::string HttpHeaderValue(std::string_view headers, std::string_view name) {
  std::string value;
  for (std::string_view line : SplitOn(headers, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      value.clear();
      continue;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || !EqualsIgnoreCase(TrimBlanksAndTabs(line.substr(0, colon)), name))
      continue;
    if (!value.empty()) value += ", ";
    value += TrimBlanksAndTabs(line.substr(colon + 1));
  }
  return value;
}

struct Sha256Digest::Context {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(md); }
};

Sha256Digest::Sha256Digest() : context_(std::make_unique<Context>()) {
  EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr);
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::Add(std::string_view bytes) { EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()); }

std::string Sha256Digest::Finish() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_->md, digest, &length);
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace mousecfg
