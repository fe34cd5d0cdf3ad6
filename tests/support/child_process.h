#pragma once

// A test program can run a part of itself as a second process (a "role"),
// for instance to hold a guard while the test looks at it from outside:
// started with --child-role=NAME:ARGUMENT, main runs the role instead of the
// tests.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace testing_support {

using ChildRole = int (*)(const std::string& argument);

// For static initialisation: `const bool registered = RegisterChildRole(...)`.
bool RegisterChildRole(const char* name, ChildRole role);

// The role's exit code when the command line names one; nothing otherwise.
std::optional<int> RunChildRole(int argc, char** argv);

// The command-line argument that starts `role` with `argument`.
std::string ChildRoleArgument(const std::string& role, const std::string& argument);

// This test program started again as `role` with `argument`, running beside
// the test (a second program writing the same file, say). Ended by Wait, or
// killed when the object goes before.
class ChildRun {
 public:
  ChildRun(const std::string& role, const std::string& argument);
  ~ChildRun();
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

  // The role's exit code once it has ended; nothing when it did not end
  // within `limit` (it is killed then) or could not be started.
  std::optional<int> Wait(std::chrono::milliseconds limit);

 private:
  std::intptr_t process_ = -1;  // the process id, or the process's handle
};

}  // namespace testing_support
