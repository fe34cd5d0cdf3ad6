// The history writer thread on Linux: a folder that refuses the write.

#include "history_test_support.h"
#include "history_writer_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using history_test::FolderEntries;
using history_test::HistoryWriterTest;
using testing_support::ReadBytes;

TEST_F(HistoryWriterTest, FailedWriteIsReportedOnStandardErrorAndTheNextOneSucceeds) {
  calllog::HistoryWriter writer(file_);
  testing_support::MakeFolderReadOnly(dir_.path());

  testing::internal::CaptureStderr();
  writer.Submit("call\r\n");
  writer.WaitUntilIdle();
  const std::string report = testing::internal::GetCapturedStderr();

  const std::string expected_start = "History file not written: cannot write " + path_.string() + ": ";
  EXPECT_EQ(report.rfind(expected_start, 0), 0u) << report;
  EXPECT_GT(report.size(), expected_start.size() + 1) << "no reason given";
  EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
  testing_support::MakeFolderWritable(dir_.path());
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{});

  writer.Submit("next call\r\n");
  writer.WaitUntilIdle();
  EXPECT_EQ(ReadBytes(path_), "next call\r\n");
}

// The file's own writes tell whether they landed: a folder that refuses the
// write, then takes it again.
TEST_F(HistoryWriterTest, TellsARefusedWriteAndTheNextThatLands) {
  std::vector<bool> told;  // written on the worker, read after WaitUntilIdle
  calllog::HistoryWriter writer(file_, [&](bool written) { told.push_back(written); });
  testing_support::MakeFolderReadOnly(dir_.path());
  testing::internal::CaptureStderr();
  writer.Submit("call\r\n");
  writer.WaitUntilIdle();
  testing::internal::GetCapturedStderr();
  testing_support::MakeFolderWritable(dir_.path());
  writer.Submit("next call\r\n");
  writer.WaitUntilIdle();

  EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

}  // namespace
