#pragma once

// What makes writing a file fail on this system, for the life of the object,
// so that one test of a failed write serves both systems: on Linux the
// file's folder and every file in it read-only (also for root, see
// MakeFolderAndItsFilesReadOnly); on Windows the file held open by another
// program that lets others only read it (an editor, a virus scanner), which
// is how a write fails there for every user. The file must exist.

#include <filesystem>
#include <memory>
#include <system_error>

namespace testing_support {

class WritesRefused {
 public:
  explicit WritesRefused(const std::filesystem::path& file);
  ~WritesRefused();
  WritesRefused(const WritesRefused&) = delete;
  WritesRefused& operator=(const WritesRefused&) = delete;

  // Lets writes go through again before the object ends.
  void Release();

  // What the refusal is on this system, for the test's messages.
  static const char* Cause();
  // Whether the other files of the folder are refused too (Linux), or only
  // this one (Windows).
  static bool RefusesTheWholeFolder();
  // Whether `error` is what the system answers a write it refuses so.
  static bool Explains(const std::error_code& error);
  // The words a box names that refusal with, after what failed (UTF-8).
  static const char* ReasonWords();

 private:
  struct Hold;
  std::unique_ptr<Hold> hold_;
};

// What makes writing one file fail while its folder takes new files and
// renames (the history beside it is written): on Linux the file read-only
// (also for root: the immutable flag); on Windows the file held open by
// another program that lets others only read it, as a spreadsheet showing
// it does. The file must exist.
class FileWritesRefused {
 public:
  explicit FileWritesRefused(const std::filesystem::path& file);
  ~FileWritesRefused();
  FileWritesRefused(const FileWritesRefused&) = delete;
  FileWritesRefused& operator=(const FileWritesRefused&) = delete;

  // Lets writes go through again before the object ends.
  void Release();

  // The words a box names that refusal with (UTF-8): another program holds
  // the file (Windows), or the file's permission refuses (Linux).
  static const char* ReasonWords();

 private:
  struct Hold;
  std::unique_ptr<Hold> hold_;
};

}  // namespace testing_support
