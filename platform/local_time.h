#pragma once

// The local time of a moment, broken down, by the platform's thread-safe call.

#include <ctime>

namespace local_time {

std::tm At(std::time_t moment);

// At(now).
std::tm Now();

}  // namespace local_time
