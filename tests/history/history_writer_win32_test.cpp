// The history writer thread on Windows: a history file that another program
// holds while the writer tries.

#include "history_test_support.h"
#include "history_writer_fixture.h"
#include "support/held_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using history_test::FolderEntries;
using history_test::HistoryWriterTest;
using testing_support::ReadBytes;

TEST_F(HistoryWriterTest, FailedWriteIsReportedOnStandardErrorAndTheNextOneSucceeds) {
  testing_support::WriteBytes(path_, "older\r\n");
  calllog::HistoryWriter writer(file_);
  std::string report;
  {
    testing_support::HeldFile held(path_);
    testing::internal::CaptureStderr();
    writer.Submit("call\r\n");
    writer.WaitUntilIdle();
    report = testing::internal::GetCapturedStderr();
  }
  const std::string expected_start = "History file not written: cannot write " + path_.string() + ": ";
  EXPECT_EQ(report.rfind(expected_start, 0), 0u) << report;
  EXPECT_GT(report.size(), expected_start.size() + 1) << "no reason given";
  EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(path_), "older\r\n");

  writer.Submit("next call\r\n");
  writer.WaitUntilIdle();
  EXPECT_EQ(ReadBytes(path_), "next call\r\n");
}

// The file's own writes tell whether they landed: another program holds the
// file, then lets it go.
TEST_F(HistoryWriterTest, TellsARefusedWriteAndTheNextThatLands) {
  testing_support::WriteBytes(path_, "older\r\n");
  std::vector<bool> told;  // written on the worker, read after WaitUntilIdle
  calllog::HistoryWriter writer(file_, [&](bool written) { told.push_back(written); });
  {
    testing_support::HeldFile held(path_);
    testing::internal::CaptureStderr();
    writer.Submit("call\r\n");
    writer.WaitUntilIdle();
    testing::internal::GetCapturedStderr();
  }
  writer.Submit("next call\r\n");
  writer.WaitUntilIdle();

  EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

}  // namespace
