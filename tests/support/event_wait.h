#pragma once

// Waiting on the event loop and finding free ports, for tests that talk to a
// running window or program over loopback.

#include "support/udp_port.h"

#include <functional>

namespace testing_support {

// Runs the event loop until `done` holds or `timeout_ms` passes; false on timeout.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 20000);

}  // namespace testing_support
