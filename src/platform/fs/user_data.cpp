#include "platform/fs/user_data.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/env/environment.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

// Whether a failed save of a file is told to the user: a change of theirs is lost otherwise. Files
// the program derives (the extracted catalogue, downloads) report failures their own way.
enum class FailedSave { kTold, kCallersOwn };

struct UserDataRow {
  std::string_view path;  // relative to the program folder; "*" one folder name, a last "**" anything below
  FailedSave failedSave;
};

constexpr std::array<UserDataRow, 9> kUserDataRows = {{
    {"res/Set.ini", FailedSave::kTold},
    {"res/file_error.txt", FailedSave::kCallersOwn},  // the catalogue loader's log
    {"res/Home/Icons/**", FailedSave::kCallersOwn},   // the catalogue's items, extracted from its archive
    {"res/MouseVanta/*/Config/MouseConfig.json", FailedSave::kTold},   // the device's settings
    {"res/MouseVanta/*/Config/DeviceFeature.ini", FailedSave::kTold},  // DPI lists, profile stamps, skin
    {"res/MouseVanta/*/Config/PopColor.ini", FailedSave::kTold},       // the user's own colours
    {"res/MacroVanta/MacroData/**", FailedSave::kTold},                // the macro document and backups
    {"SeverVersion.json", FailedSave::kCallersOwn},                    // the update check's answer
    {"123/**", FailedSave::kCallersOwn},                               // the version window's downloads
}};

std::vector<std::string> PathParts(std::string_view path) {
  std::vector<std::string> parts;
  for (std::string& part : SplitString(NormalizeSeparators(path), "/"))
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
  return parts;
}

bool Matches(const std::vector<std::string>& pattern, const std::vector<std::string>& parts) {
  const bool below = !pattern.empty() && pattern.back() == "**";
  const size_t fixed = below ? pattern.size() - 1 : pattern.size();
  if (below ? parts.size() <= fixed : parts.size() != fixed) return false;
  for (size_t i = 0; i < fixed; ++i)
    if (pattern[i] != "*" && !EqualsIgnoreCase(pattern[i], parts[i])) return false;
  return true;
}

const UserDataRow* RowOf(std::string_view relative) {
  const std::vector<std::string> parts = PathParts(relative);
  for (const UserDataRow& row : kUserDataRows)
    if (Matches(PathParts(row.path), parts)) return &row;
  return nullptr;
}

struct Setup {
  fs::path program;
  fs::path user;
  SaveFailureListener listener;
  std::set<std::string> failing;  // user's files whose last write failed
};

std::mutex setupMutex;
std::optional<Setup> setup;

struct UserCopy {
  fs::path path;
  FailedSave failedSave;
};

// The user's copy of path when path is a user's file below the program folder.
std::optional<UserCopy> UserCopyOf(const fs::path& path) {
  std::lock_guard lock(setupMutex);
  if (!setup) return std::nullopt;
  std::error_code ec;
  const fs::path absolute = path.is_absolute() ? path : fs::absolute(path, ec);
  const fs::path relative = absolute.lexically_normal().lexically_relative(setup->program);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  const UserDataRow* row = RowOf(relative.generic_string());
  if (!row) return std::nullopt;
  return UserCopy{setup->user / relative, row->failedSave};
}

// The user folder with mode 0700 (its parents as the system makes them), then the folders down to
// file.
int MakeFoldersFor(const fs::path& file) {
  fs::path user;
  {
    std::lock_guard lock(setupMutex);
    if (setup) user = setup->user;
  }
  std::error_code ec;
  if (!user.empty() && !fs::is_directory(user, ec)) {
    fs::create_directories(user.parent_path(), ec);
    if (::mkdir(user.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  fs::create_directories(file.parent_path(), ec);
  return ec ? ec.value() : 0;
}

std::optional<fs::path> HomeFolder() {
  if (const auto home = EnvironmentValue("HOME")) return fs::path(*home);
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return fs::path(entry->pw_dir);
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> UserConfigHome() {
  if (const auto config = EnvironmentValue("XDG_CONFIG_HOME"); config && fs::path(*config).is_absolute())
    return fs::path(*config);
  if (const auto home = HomeFolder()) return *home / ".config";
  return std::nullopt;
}

std::optional<fs::path> UserDataFolder() {
  const auto home = UserConfigHome();
  if (!home) return std::nullopt;
  return *home / "mousecfg";
}

bool IsUserDataPath(std::string_view relative) { return RowOf(relative) != nullptr; }

fs::path UserDataReadPath(const fs::path& path) {
  const auto copy = UserCopyOf(path);
  std::error_code ec;
  return copy && fs::exists(copy->path, ec) ? copy->path : path;
}

fs::path UserDataSavePath(const fs::path& path) {
  const auto copy = UserCopyOf(path);
  return copy ? copy->path : path;
}

UserDataTarget UserDataWritePath(const fs::path& path) {
  const auto copy = UserCopyOf(path);
  if (!copy) return {path, false, 0};
  UserDataTarget target{copy->path, copy->failedSave == FailedSave::kTold, MakeFoldersFor(copy->path)};
  std::error_code ec;
  if (target.error == 0 && !fs::exists(copy->path, ec) && fs::is_regular_file(path, ec)) {
    const auto shipped = ReadRegularFile(path);
    if (!shipped || !AtomicWriteFile(copy->path, *shipped)) target.error = errno != 0 ? errno : EIO;
  }
  return target;
}

void ReportUserDataWrite(const UserDataTarget& target, int error) {
  if (!target.toldWhenFailed) return;
  SaveFailureListener listener;
  {
    std::lock_guard lock(setupMutex);
    if (!setup) return;
    const std::string key = target.path.string();
    if (error == 0 || !setup->failing.insert(key).second) {
      if (error == 0) setup->failing.erase(key);
      return;
    }
    listener = setup->listener;
  }
  if (listener) listener(target.path, std::strerror(error));
}

UserDataFiles::UserDataFiles(fs::path programRoot, fs::path userRoot) {
  std::error_code ec;
  fs::path program = fs::absolute(programRoot, ec).lexically_normal();
  if (!program.has_filename()) program = program.parent_path();  // "/opt/x/" names /opt/x
  std::lock_guard lock(setupMutex);
  setup = Setup{program, std::move(userRoot), {}, {}};
}

void UserDataFiles::TellFailuresTo(SaveFailureListener listener) {
  std::lock_guard lock(setupMutex);
  if (setup) setup->listener = std::move(listener);
}

UserDataFiles::~UserDataFiles() {
  std::lock_guard lock(setupMutex);
  setup.reset();
}

}  // namespace mousecfg
