// The addition at a file's end: a new file is made, an existing one keeps
// every byte it had and gets the composed bytes after them; what the
// composition sees of the file's end; a name that is no file, a missing
// folder and a refused write fail without a byte written.

#include "platform/append_file.h"
#include "platform/error_reason.h"

#include "support/refused_write.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Records what the composition was shown and adds `bytes`.
struct Composer {
  explicit Composer(std::string added) : bytes(std::move(added)) {}
  std::string bytes;
  std::optional<std::uint64_t> size;
  std::string tail;

  append_file::Compose operator()() {
    return [this](const append_file::End& end) {
      size = end.size;
      tail = std::string(end.tail);
      return bytes;
    };
  }
};

class AppendFile : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
};

struct ExistingCase {
  const char* name;
  std::string before;
  std::string expected_tail;  // what the composition sees of the end
};

void PrintTo(const ExistingCase& c, std::ostream* os) { *os << c.name; }

class AppendToExisting : public AppendFile, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(AppendToExisting, KeepsEveryByteAndShowsTheEnd) {
  const ExistingCase& c = GetParam();
  WriteBytes(dir_ / "calls.csv", c.before);
  Composer composer("new row\r\n");

  EXPECT_EQ(append_file::Append(dir_ / "calls.csv", composer()), std::error_code());

  EXPECT_EQ(composer.size, c.before.size());
  EXPECT_TRUE(composer.tail == c.expected_tail) << "the tail shown has " << composer.tail.size() << " bytes";
  EXPECT_TRUE(ReadBytes(dir_ / "calls.csv") == c.before + "new row\r\n");
}

std::string Numbered(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < size; ++i) bytes += std::to_string(i) + ",";
  bytes.resize(size);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AppendToExisting,
    ::testing::Values(
        ExistingCase{"Empty", "", ""}, ExistingCase{"EndingInCrLf", "a,b\r\n", "a,b\r\n"},
        ExistingCase{"CutShort", "a,b\r\nc,\"d", "a,b\r\nc,\"d"},
        ExistingCase{"JustTheTailSize", Numbered(append_file::kTailBytes), Numbered(append_file::kTailBytes)},
        ExistingCase{"LargerThanTheTail", Numbered(3 * append_file::kTailBytes + 17),
                     Numbered(3 * append_file::kTailBytes + 17).substr(2 * append_file::kTailBytes + 17)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppendFile, MakesAMissingFileWithTheComposedBytes) {
  Composer composer("header\r\nrow\r\n");
  EXPECT_EQ(append_file::Append(dir_ / "calls-2025.csv", composer()), std::error_code());
  EXPECT_EQ(composer.size, 0u);
  EXPECT_EQ(composer.tail, "");
  EXPECT_EQ(ReadBytes(dir_ / "calls-2025.csv"), "header\r\nrow\r\n");
}

TEST_F(AppendFile, AddsAfterWhatAnotherProgramWroteMeanwhile) {
  WriteBytes(dir_ / "calls.csv", "first\r\n");
  ASSERT_EQ(append_file::Append(dir_ / "calls.csv", Composer("second\r\n")()), std::error_code());
  {
    std::ofstream other(dir_ / "calls.csv", std::ios::binary | std::ios::app);
    other << "by hand";
  }
  Composer composer("third\r\n");
  ASSERT_EQ(append_file::Append(dir_ / "calls.csv", composer()), std::error_code());
  EXPECT_EQ(composer.tail, "first\r\nsecond\r\nby hand");
  EXPECT_EQ(ReadBytes(dir_ / "calls.csv"), "first\r\nsecond\r\nby handthird\r\n");
}

// A viewer that reads the file and lets others write it (a text editor, the
// journal window) does not stand in the way.
TEST_F(AppendFile, AddsWhileAReaderHasTheFileOpen) {
  WriteBytes(dir_ / "calls.csv", "first\r\n");
  std::ifstream reader(dir_ / "calls.csv", std::ios::binary);
  ASSERT_TRUE(reader.is_open());
  EXPECT_EQ(append_file::Append(dir_ / "calls.csv", Composer("second\r\n")()), std::error_code());
  EXPECT_EQ(ReadBytes(dir_ / "calls.csv"), "first\r\nsecond\r\n");
}

TEST_F(AppendFile, FolderUnderTheNameFailsWithoutComposing) {
  fs::create_directory(dir_ / "calls.csv");
  Composer composer("row\r\n");
  EXPECT_NE(append_file::Append(dir_ / "calls.csv", composer()), std::error_code());
  EXPECT_FALSE(composer.size.has_value());
  EXPECT_TRUE(fs::is_directory(dir_ / "calls.csv"));
  EXPECT_TRUE(fs::is_empty(dir_ / "calls.csv"));
}

TEST_F(AppendFile, MissingFolderFailsAndMakesNothing) {
  Composer composer("row\r\n");
  const std::error_code error = append_file::Append(dir_ / "gone" / "calls.csv", composer());
  EXPECT_EQ(error, std::errc::no_such_file_or_directory) << error.message();
  EXPECT_FALSE(composer.size.has_value());
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(AppendFile, RefusedWriteFailsWithAProblemTheUserCanActOn) {
  WriteBytes(dir_ / "calls.csv", "first\r\n");
  std::error_code error;
  {
    const testing_support::WritesRefused refused(dir_ / "calls.csv");
    error = append_file::Append(dir_ / "calls.csv", Composer("second\r\n")());
  }
  EXPECT_TRUE(testing_support::WritesRefused::Explains(error))
      << testing_support::WritesRefused::Cause() << ": " << error.message();
  // Sorted into a reason the user reads words of.
  EXPECT_NE(error_reason::KindOf(error), error_reason::Kind::kOther) << error.message();
  EXPECT_EQ(ReadBytes(dir_ / "calls.csv"), "first\r\n");
}

}  // namespace
