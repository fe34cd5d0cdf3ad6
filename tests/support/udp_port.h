#pragma once

// A free UDP port, for tests that talk to a receiver or a program over
// loopback.

namespace testing_support {

// A UDP port that nobody holds at this moment (any address).
int FreeUdpPort();

}  // namespace testing_support
