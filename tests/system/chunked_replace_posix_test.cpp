// The chunked replace on Linux: a folder that refuses new files, and a write
// that fails part of the way as on a full disk.

#include "chunked_replace_support.h"
#include "support/file_size_limit_posix.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using atomic_file::kChunkBytes;
using history_test::FailedChunkedReplace;
using testing_support::FileSizeLimit;
using history_test::PiecesOf;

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

}  // namespace
