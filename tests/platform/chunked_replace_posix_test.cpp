// The chunked replace on Linux: a write that fails part of the way as on a
// full disk. (A folder that refuses new files is the shared test's refused
// write.)

#include "chunked_replace_support.h"
#include "support/file_size_limit_posix.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using atomic_file::kChunkBytes;
using history_test::FailedChunkedReplace;
using testing_support::FileSizeLimit;
using history_test::PiecesOf;


TEST_F(FailedChunkedReplace, ThatCannotWriteAPiecePartOfTheWayRemovesWhatItWrote) {
  std::error_code ec;
  {
    const FileSizeLimit limit(kChunkBytes + kChunkBytes / 2);
    ec = atomic_file::Replace(target_, PiecesOf(text_, kChunkBytes));
  }
  EXPECT_EQ(ec, std::errc::file_too_large) << ec.message();
  ExpectNothingChanged();
}

}  // namespace
