// CP932 texts as paths on Linux: the file system names files in UTF-8.

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932, PathsAreNamedInUtf8OnThisSystem) {
  EXPECT_EQ(cp932::ToPath("\\\\nas\\\x93\x64\x98\x62\x92\xA0").string(), "\\\\nas\\電話帳");
  EXPECT_EQ(cp932::FromPath("/home/事務所/한"), "/home/\x8E\x96\x96\xB1\x8F\x8A/?");
}

}  // namespace
