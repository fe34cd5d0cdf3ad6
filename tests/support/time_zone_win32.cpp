#include "support/time_zone.h"

#include <cstdlib>
#include <ctime>

namespace testing_support {

TimeZone::TimeZone(const char* tz) {
  if (const char* old = std::getenv("TZ")) previous_ = old;
  ::_putenv_s("TZ", tz);
  ::_tzset();
}

TimeZone::~TimeZone() {
  // An empty value removes the variable.
  ::_putenv_s("TZ", previous_ ? previous_->c_str() : "");
  ::_tzset();
}

}  // namespace testing_support
