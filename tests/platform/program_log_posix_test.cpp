// The log on Linux: a folder that refuses new files, and a disk that fills
// in the middle of a line.

#include "platform/program_log.h"
#include "program_log_support.h"
#include "support/file_size_limit_posix.h"

namespace {

using namespace program_log_test;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The test body is the TEST_P of UnwritableLog in program_log_test.cpp; this adds one more case to
// it. The prefix must differ from the one used there, "Places".
INSTANTIATE_TEST_SUITE_P(
    PosixPlaces, UnwritableLog,
    ::testing::Values(UnwritableCase{"ReadOnlyFolder",
                                     [](const fs::path& dir) {
                                       testing_support::MakeFolderReadOnly(dir);
                                       return dir / "ringdex.log";
                                     },
                                     [](const fs::path& dir) { testing_support::MakeFolderWritable(dir); }}),
    [](const auto& info) { return info.param.name; });

// The limit leaves 10 bytes, fewer than the time stamp alone needs, so the line can be written in
// part at most. The file must then hold exactly its old bytes again.
TEST(ProgramLogOnAFullDisk, LeavesNoPartOfALineAndGoesOnOnceThereIsRoom) {
  testing_support::TempDir dir;
  const fs::path file = dir / "ringdex.log";
  // Long enough that the limit leaves standard error's capture room.
  const std::string before = "2005-06-10 14:03:27.125 NOTE ringdex: an older line " + std::string(4000, 'o') + "\n";
  WriteBytes(file, before);
  program_log::Open(file, "ringdex");
  {
    // Lives in a block of its own because GoogleTest allows one capture of standard error at a
    // time, and a second one follows.
    StandardError standard_error;
    const testing_support::FileSizeLimit limit(before.size() + 10);
    program_log::Error("a message longer than the room that is left");
    const std::string errors = standard_error.Text();
    EXPECT_EQ(Count(errors, " not written: "), 1) << errors;
  }
  EXPECT_EQ(ReadBytes(file), before);

  StandardError standard_error;
  // The log was not opened again: the same open log must recover by itself, without another
  // complaint on standard error.
  program_log::Error("with room again");
  program_log::Close();
  EXPECT_EQ(standard_error.Text(), "with room again\n");
  const std::string after = ReadBytes(file);
  ASSERT_TRUE(after.starts_with(before)) << after;
  EXPECT_TRUE(after.ends_with(" ERROR ringdex: with room again\n")) << after;
}

}  // namespace
