#pragma once

// The check that no program an end-to-end test started outlives the test.
// The test program is the subreaper of everything it starts, so that a
// program whose own parent ended (a logger started by a helper, a daemon
// that forks) comes to it instead of to init, and is seen here too.

#include <string>
#include <vector>

namespace e2e {

// Makes this process the subreaper of its descendants.
void AdoptOrphans();

// The descendants of this process that still run, each named by its id and
// program; each is killed and reaped on the way, and those that have ended
// already are reaped. Empty when nothing was left.
std::vector<std::string> EndChildrenLeft();

}  // namespace e2e
