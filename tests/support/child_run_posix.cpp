/*
 * Starts the running test executable again by fork and exec, then polls for its exit code until a
 * time limit. A positive process_ means a child still to be reaped; Wait and the destructor both
 * do nothing otherwise.
 */
#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testing_support {

ChildRun::ChildRun(const std::string& role, const std::string& argument) {
  // Built before the fork, so the child allocates no memory between fork and exec, where another
  // thread's lock could be stuck.
  const std::string flag = ChildRoleArgument(role, argument);
  const pid_t pid = ::fork();
  if (pid == 0) {
    char* const args[] = {const_cast<char*>("child"), const_cast<char*>(flag.c_str()), nullptr};
    ::execv("/proc/self/exe", args);
    ::_exit(127);
  }
  process_ = pid;
}

ChildRun::~ChildRun() {
  if (process_ <= 0) return;
  ::kill(static_cast<pid_t>(process_), SIGKILL);
  ::waitpid(static_cast<pid_t>(process_), nullptr, 0);
}

std::optional<int> ChildRun::Wait(std::chrono::milliseconds limit) {
  if (process_ <= 0) return std::nullopt;
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(static_cast<pid_t>(process_), &status, WNOHANG);
    if (done == static_cast<pid_t>(process_)) {
      // Once reaped, the id may be given to another process, so the destructor must not signal it.
      process_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return std::nullopt;
    }
    if (done < 0 || std::chrono::steady_clock::now() > end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(static_cast<pid_t>(process_), SIGKILL);
  ::waitpid(static_cast<pid_t>(process_), nullptr, 0);
  process_ = -1;
  return std::nullopt;
}

}  // namespace testing_support
