#include "platform/net/http.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

#include "platform/debug/debug_output.h"
#include "platform/fs/file_sink.h"
#include "platform/fs/user_data.h"
#include "platform/net/content_digest.h"
#include "platform/sys/file_name.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

using SteadyClock = std::chrono::steady_clock;

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string copy(text);
  curl_free(text);
  return copy;
}

// Where the body of one response goes: false once it will take no more.
using BodySink = std::function<bool(std::string_view piece)>;

struct Transfer {
  CURL* handle = nullptr;
  const BodySink* sink = nullptr;
  long status = 0;  // of the response whose body arrives; asked once per response
  bool refused = false;
};

// Redirect bodies are dropped: only the final response's body reaches the sink.
std::size_t BodyWriteCallback(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  if (count != 0 && size > std::numeric_limits<std::size_t>::max() / count) return 0;
  const std::size_t bytes = size * count;
  if (transfer.status == 0) curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &transfer.status);
  if (transfer.status / 100 == 3) return bytes;
  if (!(*transfer.sink)({data, bytes})) {
    transfer.refused = true;
    return 0;
  }
  return bytes;
}

// The last response of an exchange.
struct Exchange {
  long status = 0;
  std::string headers;
  curl_off_t contentLength = -1;  // as announced; -1 when not
  std::string error;
};

EasyHandle NewHandle(const HttpLimits& limits) {
  InitialiseCurlOnce();
  EasyHandle handle(curl_easy_init());
  if (!handle) return handle;
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "mousecfg");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  return handle;
}

// Asks address and follows redirects, each hop checked first; the sink gets the final body.
// deadline: when the whole exchange must have ended (none for a download).
Exchange Fetch(CURL* h, std::string address, const HttpLimits& limits, const BodySink& sink,
               std::optional<SteadyClock::time_point> deadline) {
  Transfer transfer{h, &sink};
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, BodyWriteCallback);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, UpdateWriteCallback);
  char errorText[CURL_ERROR_SIZE];
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  for (int redirects = 0;; ++redirects) {
    Exchange exchange;
    if (!IsAllowedHttpAddress(address)) {
      exchange.error = "address refused (https only, plain http only to this machine): " + address;
      return exchange;
    }
    if (deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - SteadyClock::now());
      if (left.count() <= 0) {
        exchange.error = "timed out";
        return exchange;
      }
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    }
    CappedBytes headers{{}, limits.maxHeaderBytes};
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &headers);
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    errorText[0] = '\0';
    transfer.status = 0;
    const CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &exchange.status);
    exchange.headers = std::move(headers.bytes);
    if (code != CURLE_OK) {
      if (transfer.refused)
        exchange.error = "reply over its size limit";
      else if (headers.overCap)
        exchange.error = "headers over " + std::to_string(limits.maxHeaderBytes) + " bytes";
      else
        exchange.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
      return exchange;
    }
    char* location = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    if (exchange.status / 100 != 3 || !location) {
      curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &exchange.contentLength);
      return exchange;
    }
    if (redirects >= limits.maxRedirects) {
      exchange.error = "more than " + std::to_string(limits.maxRedirects) + " redirects";
      return exchange;
    }
    address = location;
  }
}

// Why a downloaded body is not kept; empty when it is.
std::string DownloadRefusal(const Exchange& exchange, std::size_t received, std::string_view sha256) {
  if (!exchange.error.empty()) return exchange.error;
  if (exchange.status / 100 != 2) return "status " + std::to_string(exchange.status);
  if (exchange.contentLength >= 0 && static_cast<curl_off_t>(received) != exchange.contentLength)
    return "got " + std::to_string(received) + " of " + std::to_string(exchange.contentLength) + " bytes";
  const struct {
    const char* header;
    AnnouncedSha256 (*parse)(std::string_view);
  } kDigestHeaders[] = {{"Repr-Digest", Sha256OfReprDigest}, {"Digest", Sha256OfDigest}};
  for (const auto& row : kDigestHeaders) {
    const AnnouncedSha256 announced = row.parse(HttpHeaderValue(exchange.headers, row.header));
    if (announced.kind == AnnouncedSha256::Kind::kMalformed)
      return std::string("unreadable sha-256 in ") + row.header;
    if (announced.kind == AnnouncedSha256::Kind::kPresent && announced.bytes != sha256)
      return std::string("sha-256 differs from ") + row.header;
  }
  return {};
}

// Thrown out of the file's writing so that the temporary goes and the earlier file stays.
struct DownloadRefused {};

}  // namespace

bool IsAllowedHttpAddress(std::string_view address) {
  InitialiseCurlOnce();
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK)
    return false;
  const auto scheme = UrlPart(url.get(), CURLUPART_SCHEME);
  const auto host = UrlPart(url.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return false;
  if (EqualsIgnoreCase(*scheme, "https")) return true;
  if (!EqualsIgnoreCase(*scheme, "http")) return false;
  const std::string lowered = AsciiLower(*host);
  return lowered == "127.0.0.1" || lowered == "[::1]" || lowered == "localhost";
}

std::string PercentEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kHex[u >> 4];
      escaped += kHex[u & 0x0F];
    }
  }
  return escaped;
}

std::size_t UpdateWriteCallback(char* data, std::size_t size, std::size_t count, void* sink) {
  auto& target = *static_cast<CappedBytes*>(sink);
  if (count != 0 && size > std::numeric_limits<std::size_t>::max() / count) return 0;
  const std::size_t bytes = size * count;
  if (bytes > target.cap || target.bytes.size() > target.cap - bytes) {
    target.overCap = true;
    return 0;
  }
  target.bytes.append(data, bytes);
  return bytes;
}

HttpReply HttpGet(std::string_view address, const HttpLimits& limits) {
  HttpReply reply;
  EasyHandle handle = NewHandle(limits);
  if (!handle) {
    reply.error = "no HTTP handle";
    return reply;
  }
  CappedBytes body{{}, limits.maxBodyBytes};
  const BodySink sink = [&body](std::string_view piece) {
    return UpdateWriteCallback(const_cast<char*>(piece.data()), 1, piece.size(), &body) == piece.size();
  };
  curl_easy_setopt(handle.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  const Exchange exchange =
      Fetch(handle.get(), std::string(address), limits, sink, SteadyClock::now() + limits.requestTimeout);
  reply.status = exchange.status;
  reply.error = exchange.error;
  reply.body = std::move(body.bytes);
  if (!reply.error.empty()) DebugOutput("http: " + std::string(address) + ": " + reply.error);
  return reply;
}

HttpDownloadResult HttpDownload(std::string_view address, const fs::path& target, const HttpLimits& limits) {
  HttpDownloadResult result;
  EasyHandle handle = NewHandle(limits);
  if (!handle) {
    result.error = "no HTTP handle";
  } else {
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxDownloadBytes));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.downloadLowSpeedBytesPerSecond);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.downloadLowSpeedTime.count()));
    const bool saved = AtomicWriteFileFrom(target, [&](FileSink& file) {
      std::size_t received = 0;
      Sha256Digest digest;
      const BodySink sink = [&](std::string_view piece) {
        if (piece.size() > limits.maxDownloadBytes - received) return false;
        received += piece.size();
        digest.Add(piece);
        file.Write(piece);
        return true;
      };
      const Exchange exchange = Fetch(h, std::string(address), limits, sink, std::nullopt);
      result.status = exchange.status;
      result.error = DownloadRefusal(exchange, received, digest.Finish());
      if (!result.error.empty()) throw DownloadRefused{};
    });
    if (!saved && result.error.empty())
      result.error = "cannot write " + UserDataSavePath(target).string() + ": " + std::strerror(errno);
  }
  if (!result.error.empty())
    DebugOutput("download " + std::string(address) + " -> " + target.string() + ": " + result.error);
  return result;
}

std::optional<std::string> DownloadFileName(std::string_view address) {
  address = address.substr(0, address.find('#'));
  address = address.substr(0, address.find('?'));
  const auto slash = address.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
  if (!IsUsableFileName(name)) return std::nullopt;
  return std::string(name);
}

std::optional<fs::path> DownloadFile(std::string_view address, const fs::path& folder,
                                     const HttpLimits& limits) {
  const std::optional<std::string> name = DownloadFileName(address);
  if (!name) {
    DebugOutput("download " + std::string(address) + ": no usable file name in the address");
    return std::nullopt;
  }
  const fs::path target = folder / *name;
  std::error_code ec;
  fs::create_directories(UserDataSavePath(target).parent_path(), ec);
  if (!HttpDownload(address, target, limits).Saved()) return std::nullopt;
  return UserDataSavePath(target);
}

}  // namespace mousecfg
