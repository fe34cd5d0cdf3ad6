#pragma once

// Waiting on the message loop, for tests that talk to a running window or
// program over loopback.

#include "support/udp_port.h"

#include <functional>

namespace testing_support {

// Handles the messages that come until `done` holds or `timeout_ms` passes;
// false on timeout.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 20000);

}  // namespace testing_support
