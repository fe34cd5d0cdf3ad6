#pragma once

// What the tests of the log share: the log opened on a file of a temporary
// folder for the test's life, and the cases of a log that cannot be written
// (each system adds its own).

#include "platform/program_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace program_log_test {

namespace fs = std::filesystem;

// Standard error's text from the moment it is made until Text().
class StandardError {
 public:
  StandardError() { ::testing::internal::CaptureStderr(); }
  ~StandardError() {
    if (!taken_) ::testing::internal::GetCapturedStderr();
  }
  std::string Text() {
    taken_ = true;
    return ::testing::internal::GetCapturedStderr();
  }

 private:
  bool taken_ = false;
};

inline int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A log file that cannot be written: `block` makes it so under `dir`
// (returning the file the log is opened on), `unblock` undoes it.
struct UnwritableCase {
  std::string name;
  std::function<fs::path(const fs::path& dir)> block;
  std::function<void(const fs::path& dir)> unblock;
};

inline void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableLog : public ::testing::TestWithParam<UnwritableCase> {
 protected:
  ~UnwritableLog() override { program_log::Close(); }
  testing_support::TempDir dir_;
};

}  // namespace program_log_test
