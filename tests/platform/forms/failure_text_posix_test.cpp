// The words for the reasons that Linux alone names: the disk quota, which
// std::errc has no name for.

#include "platform/forms/failure_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ReasonWordsOfLinux, NameTheQuota) {
  EXPECT_EQ(failure_text::ReasonText({EDQUOT, std::system_category()}),
            testing_support::Sjis("ディスク容量の制限を超えています"));
}

}  // namespace
