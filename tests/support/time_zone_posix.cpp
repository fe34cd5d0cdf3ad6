/*
 * Saves the old TZ, sets the new one and restores or unsets it at the end; tzset makes each change
 * take effect.
 */
#include "support/time_zone.h"

#include <cstdlib>
#include <ctime>

namespace testing_support {

TimeZone::TimeZone(const char* tz) {
  if (const char* old = std::getenv("TZ")) previous_ = old;
  ::setenv("TZ", tz, 1);
  ::tzset();
}

TimeZone::~TimeZone() {
  if (previous_) ::setenv("TZ", previous_->c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

}  // namespace testing_support
