#pragma once

// A per-user named guard that the system releases when the process ends, even
// after a crash.

#include <string>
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
  int fd_ = -1;
  bool already_exists_ = false;
};
