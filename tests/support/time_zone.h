#pragma once

// Sets the process's time zone (the TZ variable, POSIX form such as "JST-9")
// for the life of the object.

#include <optional>
#include <string>

namespace testing_support {

class TimeZone {
 public:
  explicit TimeZone(const char* tz);
  ~TimeZone();
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace testing_support
