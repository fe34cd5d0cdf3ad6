// Reading a data file whole: what a read gives by the file's size against
// the cap, and where nothing lies under the name.

#include "platform/data_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <system_error>

namespace {

// Why a file was not read.
enum class Why { kRead, kTooLarge, kSystemsError };

struct ReadCase {
  const char* name;
  const char* file;  // below a folder holding "f" of three bytes
  std::size_t cap;
  data_file::Status status;
  std::string bytes;
  Why why;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class DataFileRead : public ::testing::TestWithParam<ReadCase> {};

// The cap is on the file's bytes: a file of exactly the cap is still read.
TEST_P(DataFileRead, GivesTheBytesUpToTheCapAndReportsWhyNot) {
  testing_support::TempDir dir;
  testing_support::WriteBytes(dir / "f", "abc");
  const data_file::Contents read = data_file::Read(dir / GetParam().file, GetParam().cap);
  EXPECT_EQ(read.status, GetParam().status);
  if (read.Read()) {
    EXPECT_EQ(read.View(), GetParam().bytes);
  }
  switch (GetParam().why) {
    case Why::kRead:
      EXPECT_FALSE(read.error) << read.error.message();
      break;
    case Why::kTooLarge:
      EXPECT_EQ(read.error, std::errc::file_too_large) << read.error.message();
      break;
    case Why::kSystemsError:
      EXPECT_TRUE(read.error);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataFileRead,
    ::testing::Values(ReadCase{"ExactlyTheCap", "f", 3, data_file::Status::kRead, "abc", Why::kRead},
                      ReadCase{"UnderTheCap", "f", 4, data_file::Status::kRead, "abc", Why::kRead},
                      ReadCase{"OneByteOverTheCap", "f", 2, data_file::Status::kUnreadable, "", Why::kTooLarge},
                      ReadCase{"NothingUnderTheName", "none", 2, data_file::Status::kMissing, "", Why::kSystemsError},
                      ReadCase{"AFolderOnTheWayIsMissing", "none/f", 2, data_file::Status::kMissing, "",
                               Why::kSystemsError},
                      ReadCase{"AFolder", ".", 2, data_file::Status::kUnreadable, "", Why::kSystemsError}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

}  // namespace
