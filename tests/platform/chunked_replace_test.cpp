// The atomic replace fed piece by piece: the same bytes as a replace with the
// whole text, and on any failure the target as it was and no temporary file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "chunked_replace_support.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using atomic_file::kChunkBytes;
using testing_support::FolderEntries;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using history_test::FailedChunkedReplace;
using history_test::MixedBytes;
using history_test::PiecesOf;


// Each size case writes one text twice into a fresh folder, once through PiecesOf and once as a
// whole string, and requires equal bytes in both files. The failure tests start from the fixture's
// existing target, break the replace from the source's side or from the system's, and end in
// ExpectNothingChanged. A throwing source must surface as its own exception, a refused write as an
// error code.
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
  // The 15 bytes already there are longer than the text of the Empty and OneByte cases, so an old
  // tail left in the file would show.
  WriteBytes(dir_ / "pieces.txt", "older content\r\n");

  EXPECT_EQ(atomic_file::Replace(dir_ / "pieces.txt", PiecesOf(text, GetParam().piece)),
            std::error_code());
  EXPECT_EQ(atomic_file::Replace(dir_ / "whole.txt", text), std::error_code());

  const std::string pieces = ReadBytes(dir_ / "pieces.txt");
  EXPECT_EQ(pieces.size(), text.size());
  // Compared as a bool so that a mismatch does not print both texts in full.
  EXPECT_TRUE(pieces == text) << "the bytes differ";
  EXPECT_TRUE(pieces == ReadBytes(dir_ / "whole.txt"));
  EXPECT_EQ(FolderEntries(dir_.path()), (std::vector<std::string>{"pieces.txt", "whole.txt"}));
}

// Sizes lie on and around the chunk's edge. With k for kChunkBytes, the last case hands out 2k +
// 3, 2k + 3 and k - 6 bytes, so its pieces end away from multiples of k.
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

TEST_F(FailedChunkedReplace, WhoseSourceThrowsPartOfTheWayPassesTheExceptionOnAndRemovesWhatItWrote) {
  int calls = 0;
  const atomic_file::ChunkSource source = [&](std::string& chunk) {
    // Two full pieces are handed out before the third call throws.
    if (++calls == 3) throw std::runtime_error("no more lines");
    chunk.assign(kChunkBytes, 'x');
  };
  try {
    atomic_file::Replace(target_, source);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no more lines");
  }
  // More than three would mean the source was asked again after it threw.
  EXPECT_EQ(calls, 3);
  ExpectNothingChanged();
}

// On Linux a read-only folder with a read-only file, on Windows a target that
// another program holds: the replace reports why and leaves nothing behind.
TEST_F(FailedChunkedReplace, WhereTheSystemRefusesTheWriteReportsWhyAndLeavesNothingBehind) {
  std::error_code ec;
  {
    // Confined to this block, so that the refusal is over before the target and the folder are
    // checked.
    const testing_support::WritesRefused refused(target_);
    ec = atomic_file::Replace(target_, PiecesOf(text_, kChunkBytes));
  }
  EXPECT_TRUE(testing_support::WritesRefused::Explains(ec)) << testing_support::WritesRefused::Cause() << ": "
                                                             << ec.message();
  ExpectNothingChanged();
}

}  // namespace
