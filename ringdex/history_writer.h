#pragma once

// The in-between writes of the history, off the user-interface thread. The
// atomic replace flushes the file and its folder to disk, which takes from a
// millisecond to tens of them; on the thread that reads the socket, that
// would stall the handler and let a flood of datagrams overflow the socket.
//
// One worker thread writes the newest text it was given. A text that comes
// while another still waits replaces it: only the latest state of the list
// matters, since each text holds every line of the ones before.

#include "ringdex/history.h"

#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace calllog {

class HistoryWriter {
 public:
  // What the worker does with each text; it reports its own failures, and a
  // text counts as written unless it throws.
  using WriteText = std::function<void(const std::string& text)>;
  // Called after each write with whether it succeeded, on the worker thread
  // (a user interface posts it to its own thread).
  using Outcome = std::function<void(bool written)>;
  // A second job for the worker thread, done right after each write and its
  // outcome, whatever came of it (the journal's rows); the writer is idle
  // only once it is done. What it throws is logged.
  using AfterWrite = std::function<void()>;

  // Writes each text with file.SaveQuietly: failures go to standard error.
  explicit HistoryWriter(HistoryFile& file, Outcome outcome = {}, AfterWrite after_write = {});
  explicit HistoryWriter(WriteText write, Outcome outcome = {}, AfterWrite after_write = {});
  // Finishes the write under way and the one waiting, then ends the thread.
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // Hands over the list's newest text and returns at once.
  void Submit(std::string text);
  // Blocks until every text handed over has been written (or has failed).
  void WaitUntilIdle();

 private:
  using WriteAndReport = std::function<bool(const std::string& text)>;
  HistoryWriter(WriteAndReport write, Outcome outcome, AfterWrite after_write);
  void Run();

  WriteAndReport write_;
  Outcome outcome_;
  AfterWrite after_write_;
  std::mutex mutex_;
  std::condition_variable work_or_stop_;
  std::condition_variable idle_;
  std::optional<std::string> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once everything above is ready
};

// The orderly end: waits until the writer is idle, so that no in-between
// write can reach the file after this one, then SaveHistory (stop marker and a
// synchronous write that throws HistoryWriteError).
void SaveHistory(HistoryWriter& writer, HistoryFile& file, LineList& lines, int debug_flag,
                 const std::tm& now);

}  // namespace calllog
