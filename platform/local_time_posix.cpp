/*
 * Converts into a tm of the caller's own, not the C library's shared one.
 */
#include "platform/local_time.h"

namespace local_time {

std::tm At(std::time_t moment) {
  std::tm local{};
  ::localtime_r(&moment, &local);
  return local;
}

std::tm Now() { return At(std::time(nullptr)); }

}  // namespace local_time
