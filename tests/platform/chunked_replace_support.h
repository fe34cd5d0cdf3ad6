#pragma once

// What the tests of the chunked replace share: bytes in no pattern, a source
// of pieces, and a target whose failed replace must leave it as it was.

#include "platform/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace history_test {

// Bytes of every value, line breaks and zero bytes among them, in no pattern
// that would hide a piece written twice or out of order.
inline std::string MixedBytes(std::size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

// A source that hands out `text` in pieces of `piece` bytes.
inline atomic_file::ChunkSource PiecesOf(const std::string& text, std::size_t piece) {
  return [&text, piece, at = std::size_t{0}](std::string& chunk) mutable {
    const std::size_t n = std::min(piece, text.size() - at);
    chunk.append(text, at, n);
    at += n;
  };
}

inline const std::string kBefore = "the target as it was\r\n";

class FailedChunkedReplace : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::WriteBytes(target_, kBefore); }

  // The target untouched, nothing else in the folder.
  void ExpectNothingChanged() {
    EXPECT_EQ(testing_support::ReadBytes(target_), kBefore);
    EXPECT_EQ(testing_support::FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
  }

  testing_support::TempDir dir_;
  std::filesystem::path target_ = dir_ / "history.txt";
  std::string text_ = MixedBytes(4 * atomic_file::kChunkBytes);
};

}  // namespace history_test
