// The read loop shared by every data file reader, driven by readers that
// behave as file systems do: a byte or a few bytes per call (network
// shares, FUSE), a file that reports no size (kernel files), a file that grew
// or shrank since it was opened, a read error. What comes back is the whole
// file, or nothing when it is larger than the cap: never a part of it. A
// file that grew since the open may end at the first short read past the
// size reported then: at least all it held at the open.

#include "platform/data_file_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using data_file::Status;

enum class Expected { kWhole, kAsAtTheOpen, kUnreadable };

struct ReadCase {
  const char* name;
  std::size_t file_size;      // the bytes there are to read
  std::size_t reported_size;  // the size reported at the open
  std::size_t max_bytes;
  std::size_t piece;          // bytes per read at most; 0: as many as there is room for
  Expected expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

std::string FileBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
  return bytes;
}

class DataFileReadLoop : public testing::TestWithParam<ReadCase> {};

TEST_P(DataFileReadLoop, GivesTheWholeFileOrNothing) {
  const ReadCase& c = GetParam();
  const std::string file = FileBytes(c.file_size);
  std::size_t at = 0;
  const data_file::Contents contents = data_file::platform::ReadToEnd(
      c.reported_size, c.max_bytes, [&](char* into, std::size_t room) -> std::optional<std::size_t> {
        std::size_t n = std::min(room, file.size() - at);
        if (c.piece != 0) n = std::min(n, c.piece);
        if (n > 0) std::memcpy(into, file.data() + at, n);
        at += n;
        return n;
      });
  switch (c.expected) {
    case Expected::kWhole:
      ASSERT_EQ(contents.status, Status::kRead);
      EXPECT_EQ(contents.View(), file);
      break;
    case Expected::kAsAtTheOpen:
      ASSERT_EQ(contents.status, Status::kRead);
      EXPECT_GE(contents.size, c.reported_size);
      EXPECT_TRUE(file.starts_with(contents.View())) << "not the file's first bytes";
      break;
    case Expected::kUnreadable:
      EXPECT_EQ(contents.status, Status::kUnreadable);
      EXPECT_EQ(contents.size, 0u);
      EXPECT_EQ(contents.error, std::errc::file_too_large) << contents.error.message();
      break;
  }
}

constexpr std::size_t kCap = 8192;

INSTANTIATE_TEST_SUITE_P(
    Readers, DataFileReadLoop,
    testing::ValuesIn(std::vector<ReadCase>{
        {"EmptyFile", 0, 0, kCap, 0, Expected::kWhole},
        {"OneByteAtATime", 10, 10, kCap, 1, Expected::kWhole},
        {"OneByteAtATimeBeyondTheFirstBuffer", 6000, 6000, kCap, 1, Expected::kWhole},
        {"SevenBytesAtATime", 5000, 5000, kCap, 7, Expected::kWhole},
        {"InOneRead", 5000, 5000, kCap, 0, Expected::kWhole},
        {"NoSizeReportedOneByteAtATime", 6000, 0, kCap, 1, Expected::kWhole},
        {"NoSizeReportedInLargeReads", 6000, 0, kCap, 0, Expected::kWhole},
        {"GrownSinceTheOpen", 7000, 100, kCap, 0, Expected::kWhole},
        {"GrownSinceTheOpenOneByteAtATime", 7000, 100, kCap, 1, Expected::kAsAtTheOpen},
        {"ShrunkSinceTheOpen", 50, 100, kCap, 0, Expected::kWhole},
        {"ShrunkSinceTheOpenOneByteAtATime", 50, 100, kCap, 1, Expected::kWhole},
        {"ExactlyTheCapReportedAtTheOpen", kCap, kCap, kCap, 0, Expected::kWhole},
        {"ExactlyTheCapWithNoSizeReported", kCap, 0, kCap, 0, Expected::kWhole},
        {"GrownToExactlyTheCap", kCap, 10, kCap, 0, Expected::kWhole},
        {"GrownPastTheCapInShortReads", 3 * kCap, 10, kCap, 3, Expected::kAsAtTheOpen},
        {"OverTheCapReportedAtTheOpen", kCap + 1, kCap + 1, kCap, 0, Expected::kUnreadable},
        {"OverTheCapWithNoSizeReported", kCap + 1, 0, kCap, 0, Expected::kUnreadable},
        {"FarOverTheCapWithNoSizeReported", 5 * kCap, 0, kCap, 0, Expected::kUnreadable},
        {"FarOverTheCapWithNoSizeReportedOneByteAtATime", 3 * kCap, 0, kCap, 1, Expected::kUnreadable},
        {"GrownPastTheCap", 3 * kCap, 100, kCap, 0, Expected::kUnreadable},
        // The first buffer is larger than a small cap: the cap still holds.
        {"OverASmallCapWithNoSizeReported", 300, 0, 100, 0, Expected::kUnreadable},
        {"OverASmallCapAfterGrowing", 300, 50, 100, 0, Expected::kUnreadable},
        {"WithinASmallCapAfterGrowing", 100, 50, 100, 0, Expected::kWhole},
    }),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A file that never ends (a device or kernel file that keeps giving bytes
// while reporting no size) costs no more memory than the cap: the loop stops
// reading one byte past it.
TEST(DataFileReadLoop, AFileThatNeverEndsIsUnreadableAfterReadingJustPastTheCap) {
  for (const std::size_t reported : {std::size_t{0}, std::size_t{100}}) {
    std::size_t delivered = 0;
    const data_file::Contents contents = data_file::platform::ReadToEnd(
        reported, kCap, [&](char* into, std::size_t room) -> std::optional<std::size_t> {
          if (delivered > 1000 * kCap) return 0;  // a safety end for a loop that would not stop
          std::memset(into, 'z', room);
          delivered += room;
          return room;
        });
    EXPECT_EQ(contents.status, Status::kUnreadable) << "reported " << reported;
    EXPECT_LE(delivered, kCap + 1) << "reported " << reported;
  }
}

TEST(DataFileReadLoop, AReadErrorPartWayMakesTheFileUnreadable) {
  for (const std::size_t reported : {std::size_t{0}, std::size_t{100}}) {
    int calls = 0;
    const data_file::Contents contents = data_file::platform::ReadToEnd(
        reported, kCap, [&](char* into, std::size_t) -> std::optional<std::size_t> {
          if (++calls > 3) return std::nullopt;
          *into = 'x';
          return 1;
        });
    EXPECT_EQ(contents.status, Status::kUnreadable) << "reported " << reported;
    EXPECT_EQ(contents.size, 0u) << "reported " << reported;
    EXPECT_EQ(contents.error, std::errc::io_error) << "reported " << reported;
  }
}

}  // namespace
