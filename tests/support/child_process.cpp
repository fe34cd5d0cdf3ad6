/*
 * Keeps a table of named functions and, when an argument carries the role prefix, runs the named
 * one and hands back its result as the exit code.
 */
#include "support/child_process.h"

#include <map>
#include <string_view>

namespace testing_support {
namespace {

constexpr std::string_view kFlag = "--child-role=";

// A function-local static is built on first use, so registrations during static initialisation can
// rely on it.
std::map<std::string, ChildRole>& Roles() {
  static std::map<std::string, ChildRole> roles;
  return roles;
}

}  // namespace

bool RegisterChildRole(const char* name, ChildRole role) {
  Roles()[name] = role;
  return true;
}

std::optional<int> RunChildRole(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with(kFlag)) continue;
    arg.remove_prefix(kFlag.size());
    // The first colon splits, so NAME:a:b passes "a:b"; without a colon the role gets an empty
    // string.
    const std::size_t colon = arg.find(':');
    const auto role = Roles().find(std::string(arg.substr(0, colon)));
    if (role == Roles().end()) return 2;
    return role->second(colon == std::string_view::npos ? std::string() : std::string(arg.substr(colon + 1)));
  }
  return std::nullopt;
}

std::string ChildRoleArgument(const std::string& role, const std::string& argument) {
  return std::string(kFlag) + role + ":" + argument;
}

}  // namespace testing_support
