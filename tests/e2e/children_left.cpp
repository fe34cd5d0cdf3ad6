#include "children_left.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {

// "PID (PROGRAM) STATE PPID ...": the program's name may hold spaces and
// brackets, so the fields after it are read from its last ')'.
std::optional<ProcessStatus> StatusOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const std::size_t open = line.find('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) return std::nullopt;
  ProcessStatus status;
  status.program = line.substr(open + 1, close - open - 1);
  status.state = line[close + 2];
  status.parent = static_cast<pid_t>(std::stol(line.substr(close + 4)));
  return status;
}

void AdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

std::vector<std::string> EndChildrenLeft() {
  std::vector<std::string> left;
  const pid_t self = ::getpid();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    const std::optional<ProcessStatus> status = StatusOf(pid);
    if (!status || status->parent != self) continue;
    if (status->state != 'Z') {
      left.push_back(std::to_string(pid) + " (" + status->program + ")");
      ::kill(pid, SIGKILL);
    }
    ::waitpid(pid, nullptr, 0);
  }
  return left;
}

}  // namespace e2e
