// An addition on Linux: a FIFO under the name fails at once instead of
// waiting for a reader.

#include "platform/append_file.h"

#include "support/temp_dir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

TEST(AppendFileOfLinux, FifoUnderTheNameFailsAtOnce) {
  const testing_support::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "calls.csv").c_str(), 0600), 0);
  auto appended = std::async(std::launch::async, [&] {
    return append_file::Append(dir / "calls.csv", [](const append_file::End&) { return std::string("row"); });
  });
  ASSERT_EQ(appended.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the addition waited";
  EXPECT_NE(appended.get(), std::error_code());
}

}  // namespace
