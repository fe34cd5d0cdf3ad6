#pragma once

// A named guard that lets one logger run at a time, released by the system
// when the process ends, even after a crash or a kill.
//
// On Linux it is an exclusive lock (flock) on the file ".<name>.lock" in
// `folder`, the folder of the logger's data files: two loggers on one
// folder would each write their own list over the other's. Nothing of the
// environment moves it, and no other user can keep it from being taken: the
// file is the user's own, private (0600), and whatever else lies under its
// name (a link, a folder, another user's file) is taken away first. On
// Windows it is a named mutex of the user's session, whatever the folder;
// one that exists but may not be opened (a logger started as administrator
// holds it) counts as held by another process.
//
// Three outcomes: held (the program runs), held by another process
// (AlreadyExists), or not to be had (Unavailable: the lock file cannot be
// made or locked, or whatever lies under its name cannot be taken away; the
// program must not run on that folder either, as nothing would keep a
// second one off it). Never Unavailable on Windows: a name that another kind
// of object has, which only the user's own programs can make in the
// session, leaves the program unguarded, as it always did.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class SingleInstanceGuard {
 public:
  SingleInstanceGuard(std::string_view name, const std::filesystem::path& folder);
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // True when another process holds the guard.
  bool AlreadyExists() const { return already_exists_; }
  // True when the guard could not be taken for another reason; Problem()
  // says why (English, for standard error), LockFile() names the file.
  bool Unavailable() const { return !problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  // The lock file (Linux); empty on Windows.
  const std::filesystem::path& LockFile() const { return lock_file_; }

 private:
  // The lock file's descriptor or the mutex's handle, while held; -1: none.
  std::intptr_t held_ = -1;
  bool already_exists_ = false;
  std::string problem_;
  std::filesystem::path lock_file_;
};
