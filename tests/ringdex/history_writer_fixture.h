#pragma once

// A history file in a fresh folder, for the tests of the writer thread.

#include "ringdex/history_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace history_test {

class HistoryWriterTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  std::filesystem::path path_ = dir_ / "history.txt";
  calllog::HistoryFile file_{path_};
};

}  // namespace history_test
