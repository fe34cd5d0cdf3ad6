// The system's clipboard through the form layer: a text put there reads
// back, Japanese text included, and replaces what was there.

#include "platform/forms/clipboard.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Sjis;

TEST(Clipboard, HoldsTheTextPutThereInPlaceOfTheOneBefore) {
  ASSERT_TRUE(clipboard::SetText("0312345678"));
  EXPECT_EQ(clipboard::Text(), "0312345678");
  ASSERT_TRUE(clipboard::SetText(Sjis("鈴木医院 03-9876-5432")));
  EXPECT_EQ(clipboard::Text(), Sjis("鈴木医院 03-9876-5432"));
}

}  // namespace
