// Local time by the platform's thread-safe call, in the zone the user set.

#include "platform/local_time.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

std::string Text(const std::tm& t) {
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
  return text;
}

TEST(LocalTime, FollowsTheUsersTimeZone) {
  // 2005-06-10 05:03:27 UTC.
  const std::time_t moment = 1118379807;
  {
    // The POSIX form gives the hours to add to local time to reach UTC, so JST-9 is nine hours
    // ahead: 05:03:27 UTC reads 14:03:27.
    testing_support::TimeZone japan("JST-9");
    EXPECT_EQ(Text(local_time::At(moment)), "2005-06-10 14:03:27");
    EXPECT_EQ(Text(local_time::At(0)), "1970-01-01 09:00:00");
  }
  testing_support::TimeZone utc("UTC0");
  EXPECT_EQ(Text(local_time::At(moment)), "2005-06-10 05:03:27");
}

TEST(LocalTime, OneThreadsResultIsNotOverwrittenByAnothers) {
  testing_support::TimeZone japan("JST-9");
  const std::tm mine = local_time::At(0);
  std::thread([] { local_time::At(1118379807); }).join();
  EXPECT_EQ(Text(mine), "1970-01-01 09:00:00");
}

TEST(LocalTime, NowIsTheLocalTimeOfThePresentMoment) {
  testing_support::TimeZone japan("JST-9");
  const std::time_t before = std::time(nullptr);
  const std::tm now = local_time::Now();
  const std::time_t after = std::time(nullptr);
  const std::string text = Text(now);
  // The fields have a fixed width, largest unit first, so comparing the texts compares the times.
  // Now may equal both bounds within one second, and this zone has no summer time that could set
  // the text back.
  EXPECT_LE(Text(local_time::At(before)), text);
  EXPECT_LE(text, Text(local_time::At(after)));
}

}  // namespace
