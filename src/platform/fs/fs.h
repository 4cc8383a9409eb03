#pragma once
// The program folder and file helpers. No code depends on the current directory: every path is
// built from the ProgramFolder handed to it, so tests can run on a temporary tree. The files the
// program writes live in the user's folder: the functions below read and write the user's copy of
// such a file when given its path in the program folder (user_data.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mousecfg {

namespace fs = std::filesystem;

// "a\\b/./c" -> "a/b/./c": paths read from files may use either separator.
std::string NormalizeSeparators(std::string_view path);

// Looks for relative under base: the exact path first, then each component matched without
// regard to ASCII case. Returns nullopt when nothing matches.
std::optional<fs::path> FindCaseInsensitive(const fs::path& base, std::string_view relative);

// Writes data to a temporary file beside path (".<name>.tmp<pid>.<n>") and renames it over path,
// so a failed write never loses the previous content. Returns false (and leaves path as it was)
// on any failure. Temporaries of path left by a process that is gone (killed while saving) are
// removed first.
bool AtomicWriteFile(const fs::path& path, std::string_view data);

// The bytes of the file, read to its end with one open (also a file under /proc, which gives no
// size); nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const fs::path& path);
// As ReadWholeFile, but nullopt for anything but a regular file (a folder, a device). Not counted
// by ReadWholeFileOpenCount.
std::optional<std::string> ReadRegularFile(const fs::path& path);
// How many files ReadWholeFile has opened in this process so far, on any thread: tests and
// measurements read it to see how often a file is read.
std::uint64_t ReadWholeFileOpenCount();

// Where an installed program's resource tree lies, relative to the install prefix.
inline constexpr const char* kInstalledDataFolder = "share/mousecfg";

class ProgramFolder {
 public:
  explicit ProgramFolder(fs::path root) : root_(std::move(root)) {}
  // The folder of the running executable's resource tree (see ProgramFolderOf).
  static ProgramFolder OfExecutable();
  // The folder that holds the resource tree ("res") of the program file executable: its own folder,
  // or for an installed program without one <prefix>/share/mousecfg.
  static fs::path ProgramFolderOf(const fs::path& executable);

  const fs::path& Root() const { return root_; }
  // A path inside the tree from a file-style relative path ("./res\\Set.ini", "/res/x").
  // Separators are normalised, a leading "./" or "/" is dropped. When the exact path does not
  // exist, a case-insensitive match is used if there is one; otherwise the exact path is given.
  fs::path Resolve(std::string_view relative) const;

 private:
  fs::path root_;
};

}  // namespace mousecfg
