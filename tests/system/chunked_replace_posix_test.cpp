// The chunked replace on Linux: a write that fails part of the way as on a
// full disk. (A folder that refuses new files is the shared test's refused
// write.)

#include "chunked_replace_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

namespace {

using atomic_file::kChunkBytes;
using history_test::FailedChunkedReplace;
using history_test::PiecesOf;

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
