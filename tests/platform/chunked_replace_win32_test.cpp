// The chunked replace on Windows: a target that another program holds for a
// moment only (a held one is the shared test's refused write). No Windows
// form of the write that
// fails part of the way: Windows has no file size limit to set, and a full
// disk cannot be made in a test; the source that throws part of the way
// (shared test) checks the same clean-up after pieces were written.

#include "chunked_replace_support.h"
#include "support/held_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using atomic_file::kChunkBytes;
using history_test::FailedChunkedReplace;
using history_test::PiecesOf;

// A scanner that looks at the file for a moment right after it changed:
// the replace waits for it rather than failing.
class ChunkedReplace : public FailedChunkedReplace {};

TEST_F(ChunkedReplace, OfATargetHeldForAMomentWaitsForItAndSucceeds) {
  std::error_code ec;
  {
    testing_support::HeldFile held(target_);
    std::thread scanner([&held] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      held.Release();
    });
    ec = atomic_file::Replace(target_, PiecesOf(text_, kChunkBytes));
    scanner.join();
  }
  EXPECT_FALSE(ec) << ec.message();
  EXPECT_EQ(testing_support::ReadBytes(target_), text_);
}

}  // namespace
