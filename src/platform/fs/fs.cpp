#include "platform/fs/fs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <system_error>

#include "platform/fs/file_sink.h"
#include "platform/fs/user_data.h"
#include "platform/text/text.h"

namespace mousecfg {

std::string NormalizeSeparators(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::optional<fs::path> FindCaseInsensitive(const fs::path& base, std::string_view relative) {
  const fs::path rel(NormalizeSeparators(relative));
  std::error_code ec;
  if (fs::exists(base / rel, ec)) return base / rel;
  fs::path current = base;
  for (const auto& part : rel) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      current /= part;
      continue;
    }
    if (fs::exists(current / part, ec)) {
      current /= part;
      continue;
    }
    bool found = false;
    for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
      if (EqualsIgnoreCase(it->path().filename().string(), name)) {
        current = it->path();
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return current;
}

namespace {

// A save of path writes ".<name>.tmp<pid>.<n>" beside it first.
std::string TemporaryPrefix(const fs::path& path) {
  std::string prefix = ".";  // built by appends: GCC 12 warns falsely about "." + name
  prefix += path.filename().string();
  prefix += ".tmp";
  return prefix;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in the name of one of path's temporaries; nullopt for any other name. An id
// beyond the int range names no process and reads as -1.
std::optional<long long> TemporaryOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view pid = name.substr(0, dot);
  if (!AllDigits(pid) || !AllDigits(name.substr(dot + 1))) return std::nullopt;
  if (pid.size() > 10) return -1;
  const long long value = std::stoll(std::string(pid));
  return value > INT_MAX ? -1 : value;
}

bool ProcessIsRunning(long long pid) {
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// A save killed between writing its temporary and the rename leaves the temporary behind; the
// next save of the file removes those whose process is gone.
void RemoveStaleTemporaries(const fs::path& path) {
  const std::string prefix = TemporaryPrefix(path);
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto owner = TemporaryOwner(it->path().filename().string(), prefix);
    std::error_code ignored;
    if (owner && !ProcessIsRunning(*owner)) fs::remove(it->path(), ignored);
  }
}

// Pieces gathered into a buffer and written to a descriptor once it is full; the first failed
// write ends the file's writing.
class DescriptorSink final : public FileSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }
  void Write(std::string_view piece) override {
    // A piece that fills half the buffer goes to the file as it is: copying it first gains nothing.
    if (buffer_.size() + piece.size() > kBufferSize || piece.size() >= kBufferSize / 2) Flush();
    if (piece.size() >= kBufferSize / 2) {
      WriteAll(piece);
    } else {
      buffer_.append(piece);
    }
  }
  // Writes what is buffered; true when every piece reached the file.
  bool Flush() {
    WriteAll(buffer_);
    buffer_.clear();
    return ok_;
  }
  // The errno of the write that failed.
  int Error() const { return error_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void WriteAll(std::string_view data) {
    while (ok_ && !data.empty()) {
      const ssize_t n = ::write(fd_, data.data(), data.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        ok_ = false;
        error_ = errno;
        break;
      }
      data.remove_prefix(static_cast<size_t>(n));
    }
  }
  int fd_;
  std::string buffer_;
  bool ok_ = true;
  int error_ = 0;
};

// Writes path through a temporary beside it; 0, or the errno of the step that failed.
int WriteThroughTemporary(const fs::path& path, const std::function<void(FileSink&)>& produce) {
  static std::atomic<unsigned> counter{0};
  RemoveStaleTemporaries(path);
  const fs::path temp = path.parent_path() / (TemporaryPrefix(path) + std::to_string(::getpid()) + "." +
                                              std::to_string(counter++));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  DescriptorSink sink(fd);
  int error = 0;
  try {
    produce(sink);
  } catch (...) {
    error = EIO;
  }
  if (error == 0 && !sink.Flush()) error = sink.Error() != 0 ? sink.Error() : EIO;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

}  // namespace

bool AtomicWriteFileFrom(const fs::path& path, const std::function<void(FileSink&)>& produce) {
  const UserDataTarget target = UserDataWritePath(path);
  const int error = target.error != 0 ? target.error : WriteThroughTemporary(target.path, produce);
  ReportUserDataWrite(target, error);
  errno = error;  // callers that report a failure read its reason here
  return error == 0;
}

bool AtomicWriteFile(const fs::path& path, std::string_view data) {
  return AtomicWriteFileFrom(path, [data](FileSink& sink) { sink.Write(data); });
}

namespace {
std::atomic<std::uint64_t> filesOpened{0};
}  // namespace

std::uint64_t ReadWholeFileOpenCount() { return filesOpened.load(); }

namespace {

// The bytes of the file behind fd, read to its end: the size the file gives is only where reading
// starts (files under /proc give none).
// sizedRegular: a regular file that gave its size, whose short read is its end with no further
// read needed to see it.
std::optional<std::string> ReadToEnd(int fd, size_t sizeGiven, bool sizedRegular) {
  std::string bytes(sizeGiven > 0 ? sizeGiven + 1 : 4096, '\0');
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const size_t asked = bytes.size() - filled;
    const ssize_t n = ::read(fd, bytes.data() + filled, asked);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    filled += static_cast<size_t>(n);
    if (sizedRegular && static_cast<size_t>(n) < asked) break;
  }
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> ReadFile(const fs::path& requested, bool regularOnly, bool counted) {
  const fs::path path = UserDataReadPath(requested);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  if (counted) ++filesOpened;
  struct stat status {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || !regularOnly))
    bytes = ReadToEnd(fd, static_cast<size_t>(std::max<off_t>(status.st_size, 0)),
                      S_ISREG(status.st_mode) && status.st_size > 0);
  ::close(fd);
  return bytes;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path) { return ReadFile(path, false, true); }

std::optional<std::string> ReadRegularFile(const fs::path& path) { return ReadFile(path, true, false); }

ProgramFolder ProgramFolder::OfExecutable() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ProgramFolder(fs::path("."));
  return ProgramFolder(ProgramFolderOf(exe));
}

fs::path ProgramFolder::ProgramFolderOf(const fs::path& executable) {
  // Built, the resource tree lies beside the program; installed, the program is <prefix>/bin/mousecfg
  // and its tree <prefix>/share/mousecfg/res.
  const fs::path beside = executable.parent_path();
  const fs::path installed = (beside / ".." / kInstalledDataFolder).lexically_normal();
  std::error_code ec;
  if (!fs::is_directory(beside / "res", ec) && fs::is_directory(installed / "res", ec)) return installed;
  return beside;
}

fs::path ProgramFolder::Resolve(std::string_view relative) const {
  std::string rel = NormalizeSeparators(relative);
  while (rel.rfind("./", 0) == 0) rel.erase(0, 2);
  while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
  const fs::path exact = root_ / rel;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  if (auto found = FindCaseInsensitive(root_, rel)) return *found;
  return exact;
}

}  // namespace mousecfg
