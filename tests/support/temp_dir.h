#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Makes a folder the process's current folder for the lifetime of the object,
// since the data files are opened by bare name.
class CurrentDirGuard {
 public:
  explicit CurrentDirGuard(const std::filesystem::path& dir);
  ~CurrentDirGuard();
  CurrentDirGuard(const CurrentDirGuard&) = delete;
  CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

 private:
  std::filesystem::path previous_;
};

// Linux only: makes a folder refuse new files, renames and removals, also for
// root (tests run as root in CI): mode 0555 and, where the file system allows,
// the immutable flag. MakeFolderWritable undoes it; TempDir undoes it on its
// own. (Windows has no such folder for root under Wine; its tests hold files
// open instead, see support/held_file.h.)
void MakeFolderReadOnly(const std::filesystem::path& dir);
void MakeFolderWritable(const std::filesystem::path& dir);
// The same for a file: mode 0444 and, for root, the immutable flag;
// MakeFileWritable undoes it.
void MakeFileReadOnly(const std::filesystem::path& file);
void MakeFileWritable(const std::filesystem::path& file);
// The same for the folder and every file in it, so that no write can go
// through, not even one that rewrites a file in place.
void MakeFolderAndItsFilesReadOnly(const std::filesystem::path& dir);
void MakeFolderAndItsFilesWritable(const std::filesystem::path& dir);

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);
// The names in a folder, sorted, so a test can see every file a step left.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

// Converts UTF-8 test text into the CP932 bytes that the program keeps.
std::string Sjis(std::string_view utf8);

}  // namespace testing_support
