#pragma once

// A test program can run a part of itself as a second process (a "role"),
// for instance to hold a guard while the test looks at it from outside:
// started with --child-role=NAME:ARGUMENT, main runs the role instead of the
// tests.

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

}  // namespace testing_support
