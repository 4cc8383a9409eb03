#pragma once
// HTTP for the update check and the version window's downloads, over libcurl's easy interface.
// Every address, and every hop of a redirect, must be https, or plain http to this machine
// (127.0.0.1, ::1, localhost): nothing else, no "file:" above all, can reach a reply or a file
// of ours. No proxy is used, certificates are checked, and redirects are followed by our own loop
// so that each hop is checked before it is asked. Every request is bounded by HttpLimits, so a
// silent or endless server cannot hold the caller. Blocking; any thread.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"

namespace mousecfg {

struct HttpLimits {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds requestTimeout{20'000};  // a whole HttpGet, redirects included
  // A download has no overall time; it ends when it stays below this speed for this long.
  long downloadLowSpeedBytesPerSecond = 1024;
  std::chrono::seconds downloadLowSpeedTime{30};
  std::size_t maxBodyBytes = std::size_t{1} << 20;        // an HttpGet's reply
  std::size_t maxDownloadBytes = std::size_t{512} << 20;  // a downloaded file
  std::size_t maxHeaderBytes = std::size_t{64} << 10;     // the headers of one response
  int maxRedirects = 50;
};

// True for an https address with a host, or an http one whose host is 127.0.0.1, [::1] or
// localhost (any case).
bool IsAllowedHttpAddress(std::string_view address);

// Every byte but the unreserved letters, digits and "-._~" as %XX: a text that goes into a path
// segment as it is.
std::string PercentEscape(std::string_view text);

struct HttpReply {
  long status = 0;    // of the last response; 0 when none arrived
  std::string body;   // of the last response
  std::string error;  // empty when the exchange completed (whatever its status)
};

// GET of address.
HttpReply HttpGet(std::string_view address, const HttpLimits& limits = {});

struct HttpDownloadResult {
  long status = 0;
  std::string error;  // empty when the file was saved
  bool Saved() const { return error.empty(); }
};

// GET of address into target. The body goes to a temporary file beside target (mode 0644) and
// replaces target only when the status is 2xx, the body is as long as announced and within the
// cap, and its SHA-256 matches the one the server names in "Repr-Digest" or "Digest" (if any).
// Otherwise target stays as it was; the reason is logged and returned. Target is a path below
// the program folder or any other (see AtomicWriteFile).
HttpDownloadResult HttpDownload(std::string_view address, const fs::path& target,
                                const HttpLimits& limits = {});

// Bytes held up to a cap: what UpdateWriteCallback fills.
struct CappedBytes {
  std::string bytes;
  std::size_t cap = 0;
  bool overCap = false;
};
// libcurl's body and header sink: appends size x count bytes to the CappedBytes that sink points to
// and answers size x count; 0 (which ends the transfer) once the bytes would pass the cap.
std::size_t UpdateWriteCallback(char* data, std::size_t size, std::size_t count, void* sink);

// The file name of an address: its last path segment, without query or fragment; nothing unless
// that is a usable file name ("a/" or "a/.." are not).
std::optional<std::string> DownloadFileName(std::string_view address);

// Downloads address into folder (made when missing) under DownloadFileName; the file written (the
// user's copy of a path below the program folder, see user_data.h), or
// nothing (the reason logged) when the name is refused or the download failed.
std::optional<fs::path> DownloadFile(std::string_view address, const fs::path& folder,
                                     const HttpLimits& limits = {});

}  // namespace mousecfg
