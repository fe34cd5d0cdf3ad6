// The replace is durable on Linux only when the file is flushed before its
// rename and the folder after it: a power cut after the rename could
// otherwise bring back the old file, or an empty one. Seen from outside,
// in the system calls of a process that replaces a file (strace).

#include "platform/atomic_file.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Replaces the file named by the argument, as the history's writes do.
int ReplaceFile(const std::string& target) { return atomic_file::Replace(target, "new\r\n") ? 1 : 0; }

const bool kRegistered = testing_support::RegisterChildRole("replace-file", ReplaceFile);

bool StraceInstalled() { return std::system("command -v strace > /dev/null 2>&1") == 0; }

// One traced system call: its name, its arguments as strace shows them
// and its result.
struct Call {
  std::string name;
  std::string arguments;
  long result;
};

// strace's lines ("PID name(arguments) = result"); unfinished and resumed
// halves do not occur for these calls in a single-threaded process.
std::vector<Call> ReadTrace(const fs::path& log) {
  std::vector<Call> calls;
  std::ifstream in(log);
  const std::regex line(R"(^(?:\d+ +)?(\w+)\((.*)\) += (-?\d+).*$)");
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line)) calls.push_back({m[1], m[2], std::stol(m[3])});
  }
  return calls;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

TEST(ReplaceDurability, FlushesTheFileBeforeItsRenameAndTheFolderAfterIt) {
  if (!StraceInstalled()) GTEST_SKIP() << "strace is not installed (tools/packages.txt, set tests)";
  const testing_support::TempDir dir;
  const fs::path target = dir / "history.txt";
  testing_support::WriteBytes(target, "old\r\n");
  const fs::path log = dir.path().parent_path() / (dir.path().filename().string() + ".strace");
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string command = "strace -f -qq -o '" + log.string() +
                              "' -e trace=openat,fsync,fdatasync,rename,renameat,renameat2 '" + self + "' '" +
                              testing_support::ChildRoleArgument("replace-file", target.string()) + "'";
  const int status = std::system(command.c_str());
  const std::vector<Call> calls = ReadTrace(log);
  fs::remove(log);
  if (calls.empty()) GTEST_SKIP() << "strace cannot trace here (exit status " << status << ")";
  ASSERT_EQ(status, 0) << command;
  EXPECT_EQ(testing_support::ReadBytes(target), "new\r\n");

  // Which descriptor is which file, as the calls went.
  std::map<long, std::string> open_files;
  std::optional<std::size_t> rename_at;
  bool file_flushed_before = false;
  bool folder_flushed_after = false;
  std::map<long, bool> flushed;  // the descriptors flushed since they were opened
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& call = calls[i];
    if (call.name == "openat" && call.result >= 0) {
      const std::size_t open = call.arguments.find('"');
      const std::size_t close = call.arguments.find('"', open + 1);
      open_files[call.result] = call.arguments.substr(open + 1, close - open - 1);
      flushed[call.result] = false;
      if (call.arguments.find("O_DIRECTORY") == std::string::npos) continue;
      open_files[call.result] += "/";  // a folder
    } else if ((call.name == "fsync" || call.name == "fdatasync") && call.result == 0) {
      const long fd = std::stol(call.arguments);
      flushed[fd] = true;
      const std::string& file = open_files[fd];
      if (rename_at && fs::path(file) == fs::path(dir.path().string() + "/")) folder_flushed_after = true;
    } else if (call.name.starts_with("rename") && call.result == 0 &&
               call.arguments.find(", " + Quoted(target)) != std::string::npos && !rename_at) {
      rename_at = i;
      // The temporary file renamed: it was written and flushed through one
      // of the descriptors opened on it.
      const std::string renamed = call.arguments.substr(call.arguments.find('"') + 1);
      for (const auto& [fd, file] : open_files) {
        if (renamed.starts_with(file + "\"") && flushed[fd]) file_flushed_before = true;
      }
    }
  }
  ASSERT_TRUE(rename_at) << "no rename onto " << target;
  EXPECT_TRUE(file_flushed_before) << "the temporary file was not flushed before its rename";
  EXPECT_TRUE(folder_flushed_after) << "the folder was not flushed after the rename";
}

}  // namespace
