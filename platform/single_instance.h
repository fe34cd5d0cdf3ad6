#pragma once

// A per-user named guard that the system releases when the process ends, even
// after a crash: on Linux an exclusive lock on a file in the user's runtime
// folder, on Windows a named mutex of the user's session.

#include <cstdint>
#include <string_view>

class SingleInstanceGuard {
 public:
  explicit SingleInstanceGuard(std::string_view name);
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // True when another process of this user holds the guard.
  bool AlreadyExists() const { return already_exists_; }

 private:
  // The lock file's descriptor or the mutex's handle, while held; -1: none.
  std::intptr_t held_ = -1;
  bool already_exists_ = false;
};
