// The atomic replace fed piece by piece: the same bytes as a replace with the
// whole text, and on any failure the target as it was and no temporary file.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "history_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using atomic_file::kChunkBytes;
using history_test::FolderEntries;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Bytes of every value, line breaks and zero bytes among them, in no pattern
// that would hide a piece written twice or out of order.
std::string MixedBytes(std::size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

// A source that hands out `text` in pieces of `piece` bytes.
atomic_file::ChunkSource PiecesOf(const std::string& text, std::size_t piece) {
  return [&text, piece, at = std::size_t{0}](std::string& chunk) mutable {
    const std::size_t n = std::min(piece, text.size() - at);
    chunk.append(text, at, n);
    at += n;
  };
}

struct SizeCase {
  const char* name;
  std::size_t bytes;
  std::size_t piece;  // what the source gives per call
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class ChunkedReplace : public ::testing::TestWithParam<SizeCase> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(ChunkedReplace, WritesTheSameBytesAsTheWholeTextReplace) {
  const std::string text = MixedBytes(GetParam().bytes);
  WriteBytes(dir_ / "pieces.txt", "older content\r\n");

  EXPECT_EQ(atomic_file::Replace(dir_ / "pieces.txt", PiecesOf(text, GetParam().piece)),
            std::error_code());
  EXPECT_EQ(atomic_file::Replace(dir_ / "whole.txt", text), std::error_code());

  const std::string pieces = ReadBytes(dir_ / "pieces.txt");
  EXPECT_EQ(pieces.size(), text.size());
  EXPECT_TRUE(pieces == text) << "the bytes differ";
  EXPECT_TRUE(pieces == ReadBytes(dir_ / "whole.txt"));
  EXPECT_EQ(FolderEntries(dir_.path()), (std::vector<std::string>{"pieces.txt", "whole.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ChunkedReplace,
    ::testing::Values(SizeCase{"Empty", 0, kChunkBytes}, SizeCase{"OneByte", 1, kChunkBytes},
                      SizeCase{"SmallerThanAChunk", 1000, kChunkBytes},
                      SizeCase{"ExactlyOneChunk", kChunkBytes, kChunkBytes},
                      SizeCase{"OneByteMoreThanAChunk", kChunkBytes + 1, kChunkBytes},
                      SizeCase{"SeveralChunks", 3 * kChunkBytes + 123, kChunkBytes},
                      SizeCase{"ManySmallPieces", 2 * kChunkBytes + 7, 1000},
                      SizeCase{"PiecesLargerThanAChunk", 5 * kChunkBytes, 2 * kChunkBytes + 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Failures ----

// Writing a file past this size fails with EFBIG (and no signal), as a full
// disk would fail part of the way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_limit_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_limit_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_limit_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_limit_{};
  void (*previous_handler_)(int) = nullptr;
};

const std::string kBefore = "the target as it was\r\n";

class FailedChunkedReplace : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(target_, kBefore); }

  // The target untouched, nothing else in the folder.
  void ExpectNothingChanged() {
    EXPECT_EQ(ReadBytes(target_), kBefore);
    EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
  }

  testing_support::TempDir dir_;
  fs::path target_ = dir_ / "history.txt";
  std::string text_ = MixedBytes(4 * kChunkBytes);
};

TEST_F(FailedChunkedReplace, InAFolderThatRefusesNewFilesAndAFileThatRefusesWritesTellsWhy) {
  testing_support::MakeFolderAndItsFilesReadOnly(dir_.path());
  const std::error_code ec = atomic_file::Replace(target_, PiecesOf(text_, kChunkBytes));
  // Refused by the mode for a user, by the immutable flag for root.
  EXPECT_TRUE(ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
      << ec.message();
  testing_support::MakeFolderAndItsFilesWritable(dir_.path());
  ExpectNothingChanged();
}

TEST_F(FailedChunkedReplace, ThatCannotWriteAPiecePartOfTheWayRemovesWhatItWrote) {
  std::error_code ec;
  {
    const FileSizeLimit limit(kChunkBytes + kChunkBytes / 2);
    ec = atomic_file::Replace(target_, PiecesOf(text_, kChunkBytes));
  }
  EXPECT_EQ(ec, std::errc::file_too_large) << ec.message();
  ExpectNothingChanged();
}

TEST_F(FailedChunkedReplace, WhoseSourceThrowsPartOfTheWayPassesTheExceptionOnAndRemovesWhatItWrote) {
  int calls = 0;
  const atomic_file::ChunkSource source = [&](std::string& chunk) {
    if (++calls == 3) throw std::runtime_error("no more lines");
    chunk.assign(kChunkBytes, 'x');
  };
  try {
    atomic_file::Replace(target_, source);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no more lines");
  }
  EXPECT_EQ(calls, 3);
  ExpectNothingChanged();
}

}  // namespace
