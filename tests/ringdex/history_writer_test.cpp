// The history writer thread: the in-between writes after calls reach the
// file a little later, newest state last; the orderly end waits for them and
// its own write is the last to be written.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "history_test_support.h"
#include "history_writer_fixture.h"
#include "ringdex/history_writer.h"
#include "support/latch.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
using history_test::LocalTime;
using testing_support::ReadBytes;
using testing_support::Sjis;
using history_test::HistoryWriterTest;

// A call line long enough that a list of them takes the writer a while, so
// that texts come in faster than it writes them.
std::string CallLine(int number) {
  return "2005/06/10 14:03:27 " + std::to_string(number) + std::string(200, '.');
}

TEST_F(HistoryWriterTest, WritesEachTextItIsGiven) {
  calllog::HistoryWriter writer(file_);
  writer.Submit("first\r\n");
  writer.WaitUntilIdle();
  EXPECT_EQ(ReadBytes(path_), "first\r\n");

  writer.Submit("second\r\nfirst\r\n");
  writer.WaitUntilIdle();
  EXPECT_EQ(ReadBytes(path_), "second\r\nfirst\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

// How a burst of submissions is followed: waiting until idle, or ending the
// writer, which finishes what is under way and what waits.
class QuickSubmissions : public HistoryWriterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuickSubmissions, EndWithTheFileHoldingTheLastText) {
  const bool end_the_writer = GetParam();
  auto writer = std::make_unique<calllog::HistoryWriter>(file_);
  LineList lines;
  for (int call = 0; call < 300; ++call) {
    lines.Insert(0, CallLine(call));
    writer->Submit(lines.Text());
  }
  if (end_the_writer) {
    writer.reset();
  } else {
    writer->WaitUntilIdle();
  }
  EXPECT_TRUE(ReadBytes(path_) == lines.Text()) << "the file holds an older text";
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

INSTANTIATE_TEST_SUITE_P(Then, QuickSubmissions, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "EndingTheWriter" : "WaitingUntilIdle");
                         });

TEST(HistoryWriter, ReplacesATextStillWaitingWithTheNewerOne) {
  testing_support::Latch first_started(1);
  testing_support::Latch first_may_finish(1);
  std::mutex written_mutex;
  std::vector<std::string> written;
  calllog::HistoryWriter writer([&](const std::string& text) {
    if (text == "1") {
      first_started.count_down();
      first_may_finish.wait();
    }
    const std::lock_guard lock(written_mutex);
    written.push_back(text);
  });

  writer.Submit("1");
  first_started.wait();
  for (const char* text : {"2", "3", "4"}) writer.Submit(text);
  first_may_finish.count_down();
  writer.WaitUntilIdle();

  const std::lock_guard lock(written_mutex);
  EXPECT_EQ(written, (std::vector<std::string>{"1", "4"}));
}

// The user interface shows a failed write until one succeeds again: each
// write's outcome is reported, in the order of the writes.
TEST(HistoryWriter, ReportsAfterEachWriteWhetherItSucceeded) {
  std::mutex reported_mutex;
  std::vector<bool> reported;
  calllog::HistoryWriter writer(
      [](const std::string& text) {
        if (text == "refused") throw std::runtime_error("cannot write history.txt");
      },
      [&](bool written) {
        const std::lock_guard lock(reported_mutex);
        reported.push_back(written);
      });

  testing::internal::CaptureStderr();
  for (const char* text : {"first", "refused", "again"}) {
    writer.Submit(text);
    writer.WaitUntilIdle();
  }
  const std::string report = testing::internal::GetCapturedStderr();

  const std::lock_guard lock(reported_mutex);
  EXPECT_EQ(reported, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(report, "History file not written: cannot write history.txt\n");
}

// The job after each write (the journal's rows) runs on the writer's thread
// after the write and its outcome, whatever the outcome; the writer is idle
// only once the job is done; what the job throws is logged, and the writer
// goes on.
TEST(HistoryWriter, RunsItsJobAfterEachWriteAndItsOutcome) {
  std::mutex events_mutex;
  std::vector<std::string> events;
  const auto note = [&](const std::string& event) {
    const std::lock_guard lock(events_mutex);
    events.push_back(event);
  };
  int jobs = 0;
  calllog::HistoryWriter writer(
      [&](const std::string& text) {
        if (text == "refused") throw std::runtime_error("cannot write history.txt");
        note("write " + text);
      },
      [&](bool written) { note(written ? "written" : "not written"); },
      [&] {
        // Long enough that a wait which did not wait for it would be seen.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        note("job");
        if (++jobs == 2) throw std::runtime_error("journal gone");
      });

  testing::internal::CaptureStderr();
  for (const char* text : {"first", "refused", "again"}) {
    writer.Submit(text);
    writer.WaitUntilIdle();
    note("idle");
  }
  const std::string report = testing::internal::GetCapturedStderr();

  const std::lock_guard lock(events_mutex);
  EXPECT_EQ(events, (std::vector<std::string>{"write first", "written", "job", "idle", "not written", "job", "idle",
                                              "write again", "written", "job", "idle"}));
  EXPECT_NE(report.find("After the history write: journal gone\n"), std::string::npos) << report;
}

TEST_F(HistoryWriterTest, OrderlyEndAfterPendingTextsWritesTheStopMarkerLastAndNothingOlderFollows) {
  // The first in-between write holds on until released, with the next text
  // waiting behind it, so both are still to be written when the end begins.
  testing_support::Latch first_started(1);
  testing_support::Latch first_may_finish(1);
  std::optional<calllog::HistoryWriter> writer(std::in_place, [&](const std::string& text) {
    if (text.find(CallLine(0)) == 0) {
      first_started.count_down();
      first_may_finish.wait();
    }
    file_.SaveQuietly(std::string_view(text));
  });
  LineList lines;
  for (int call = 0; call < 2; ++call) {
    lines.Insert(0, CallLine(call));
    writer->Submit(lines.Text());
    if (call == 0) first_started.wait();
  }
  // Released while the end already waits; an end that did not wait would
  // have written first and been overwritten.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    first_may_finish.count_down();
  });

  const std::tm stop = LocalTime(2005, 6, 10, 18, 0, 0);
  calllog::SaveHistory(*writer, file_, lines, 0, stop);
  releaser.join();

  ASSERT_EQ(lines[0], calllog::StampedLine(stop, Sjis("----終了----")));
  const std::string final_text = lines.Text();
  EXPECT_EQ(ReadBytes(path_), final_text);
  writer.reset();
  EXPECT_EQ(ReadBytes(path_), final_text) << "an older text was written after the end's write";
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

// The file that could not be loaded is set aside once, by whichever write
// comes first; the in-between writes and the end's write share that state.
TEST_F(HistoryWriterTest, UnloadableFileIsSetAsideOnceAcrossTheWriterAndTheEnd) {
  fs::create_directory(path_);
  testing_support::WriteBytes(path_ / "inside.txt", "inside");
  LineList lines;
  file_.Load(lines);
  {
    calllog::HistoryWriter writer(file_);
    for (int call = 0; call < 20; ++call) {
      lines.Insert(0, CallLine(call));
      writer.Submit(lines.Text());
    }
    calllog::SaveHistory(writer, file_, lines, 1, LocalTime(2005, 6, 10, 18, 0, 0));
  }

  const std::vector<std::string> entries = FolderEntries(dir_.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "history.txt");
  EXPECT_EQ(ReadBytes(dir_ / entries[1] / "inside.txt"), "inside");
  EXPECT_TRUE(ReadBytes(path_) == lines.Text());
}

// The write the system refuses (on Linux a read-only folder and file, on
// Windows the file held by another program) is reported on standard error, and
// the next one goes through.
TEST_F(HistoryWriterTest, FailedWriteIsReportedOnStandardErrorAndTheNextOneSucceeds) {
  testing_support::WriteBytes(path_, "older\r\n");
  calllog::HistoryWriter writer(file_);
  std::string report;
  {
    const testing_support::WritesRefused refused(path_);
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

// The file's own writes report whether they succeeded: a refused write, then
// one that goes through.
TEST_F(HistoryWriterTest, ReportsARefusedWriteAndTheNextThatSucceeds) {
  testing_support::WriteBytes(path_, "older\r\n");
  std::vector<bool> reported;  // written on the worker, read after WaitUntilIdle
  calllog::HistoryWriter writer(file_, [&](bool written) { reported.push_back(written); });
  {
    const testing_support::WritesRefused refused(path_);
    testing::internal::CaptureStderr();
    writer.Submit("call\r\n");
    writer.WaitUntilIdle();
    testing::internal::GetCapturedStderr();
  }
  writer.Submit("next call\r\n");
  writer.WaitUntilIdle();

  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

}  // namespace
