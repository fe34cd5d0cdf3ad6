#pragma once

// The check that no program an end-to-end test started outlives the test.
// The test program is the subreaper of everything it starts, so that a
// program whose own parent ended (a logger started by a helper, a daemon
// that forks) comes to it instead of to init, and is seen here too.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// What the system says of a process (/proc/PID/stat): its state ('Z' once
// it has ended and is not yet reaped), its parent and its program's name.
// Nothing when there is no such process.
struct ProcessStatus {
  char state = '?';
  pid_t parent = 0;
  std::string program;
};
std::optional<ProcessStatus> StatusOf(pid_t pid);

// Makes this process the subreaper of its descendants.
void AdoptOrphans();

// The descendants of this process that still run, each named by its id and
// program; each is killed and reaped on the way, and those that have ended
// already are reaped. Empty when nothing was left.
std::vector<std::string> EndChildrenLeft();

}  // namespace e2e
