#pragma once
// Where the files the program writes live. The program folder holds what ships and is never written
// at run time: each file the program writes lives in the user's folder, under the path it has
// relative to the program folder. Reading such a file takes the user's copy when there is one, else
// the shipped file; writing it goes to the user's copy, made from the shipped file first when it is
// not there yet, so a write of one INI key keeps every other key the shipped file holds.
//
// The file functions of platform/fs and platform/ini map their paths here, so every reader and
// writer of the program sees the same files without knowing where they live. The program sets the
// folders up once (UserDataFiles) before its threads start; without that, every path is its own.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mousecfg {

namespace fs = std::filesystem;

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; nullopt when no home is known.
std::optional<fs::path> UserConfigHome();
// UserConfigHome()/mousecfg.
std::optional<fs::path> UserDataFolder();

// Whether the program writes the file at relative, a '/' or '\' separated path below the program
// folder (letter case ignored). The one list of user data.
bool IsUserDataPath(std::string_view relative);

// The file a reader of path opens: the user's copy of a user data file when it exists, else path.
fs::path UserDataReadPath(const fs::path& path);

// Where a write of path goes: the user's copy of a user's file, else path itself. Makes nothing; for
// messages that name the file.
fs::path UserDataSavePath(const fs::path& path);

struct UserDataTarget {
  fs::path path;                // the file to write: the user's copy, or path itself when not user data
  bool toldWhenFailed = false;  // a user's file whose failed save is told (not one the program derives)
  int error = 0;                // errno when the user's folders or copy could not be made
};
// The file a writer of path writes. For user data the user's folders are made (the user folder
// itself with mode 0700) and the shipped file is copied there atomically when the user has none.
UserDataTarget UserDataWritePath(const fs::path& path);

// Tells the user that a file could not be saved: called on the thread that wrote, the first time a
// user's file fails since its last good write, with the file and the system's reason. Files the
// program derives from others (the extracted catalogue, downloads) are not told: their readers
// report what they miss.
using SaveFailureListener = std::function<void(const fs::path& file, const std::string& reason)>;

// Sets up the user data for the process while it lives: the files of programRoot that the program
// writes live under userRoot. One at a time.
class UserDataFiles {
 public:
  UserDataFiles(fs::path programRoot, fs::path userRoot);
  ~UserDataFiles();
  // From now on failed saves go to listener.
  void TellFailuresTo(SaveFailureListener listener);
  UserDataFiles(const UserDataFiles&) = delete;
  UserDataFiles& operator=(const UserDataFiles&) = delete;
};

// The end of one write of target (error = 0 when it was saved): the listener hears of the first
// failure since the file's last good write.
void ReportUserDataWrite(const UserDataTarget& target, int error);

}  // namespace mousecfg
