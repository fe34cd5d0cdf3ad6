#pragma once

// The in-between writes of the history, off the user-interface thread. The
// atomic replace flushes the file and its folder to disk, which takes from a
// millisecond to tens of them; on the thread that reads the socket, that
// would stall the handler and let a flood of datagrams overflow the socket.
//
// One worker thread writes the newest text it was given. A text that comes
// while another still waits replaces it: only the latest state of the list
// matters, since each text holds every line of the ones before.
//
// With a history file, each write is begun ahead (atomic_file::BegunReplace):
// as soon as a write is done, the next one's temporary file is made, hidden,
// and waits beside the history until the next text comes, the orderly end
// drops it (SaveHistory) or the writer ends.
// A call's text can also be announced while its caller is still being
// looked up (Expect): an idle writer then wakes at once and watches for the
// text for a few milliseconds instead of sleeping. Neither the writer's
// waking nor the file's making then stands between the text and the disk.

#include "ringdex/history.h"

#include <atomic>
#include <chrono>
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
  // Told after each write whether it landed, on the worker thread (a user
  // interface posts it to its own thread).
  using Outcome = std::function<void(bool written)>;

  // Writes each text with file.SaveQuietly: failures go to standard error.
  explicit HistoryWriter(HistoryFile& file, Outcome outcome = {});
  explicit HistoryWriter(WriteText write, Outcome outcome = {});
  // Finishes the write under way and the one waiting, then ends the thread.
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // A text is coming within milliseconds: an idle writer wakes (and begins
  // the write, if it is not begun yet). Returns at once; does nothing while
  // the writer is busy, which takes the text as soon as it is done.
  void Expect();
  // How long an expected text is watched for before the writer sleeps again.
  static constexpr std::chrono::milliseconds kExpectedTextWatch{10};

  // Hands over the list's newest text and returns at once.
  void Submit(std::string text);
  // Blocks until every text handed over has been written (or has failed).
  void WaitUntilIdle();
  // Whether every text handed over has been written (or has failed), now.
  bool Idle();
  // Called on the writer's thread each time it has written (or failed to
  // write) the last text handed over; set before the first Submit.
  void SetIdleNotice(std::function<void()> notice);
  // A second job for the writer's thread, done right after each history
  // write, whatever came of it (the journal's rows); the writer counts as
  // busy until it is done. Set before the first Submit.
  void SetAfterWrite(std::function<void()> job);
  // Removes the write begun ahead, if there is one, with its temporary file,
  // once any write under way is done: at the orderly end the folder then
  // holds the history alone, whatever comes after. The write after the next
  // text is begun ahead again.
  void DropBegunWrite();

 private:
  using WriteAndTell = std::function<bool(const std::string& text)>;
  HistoryWriter(WriteAndTell write, HistoryFile* file, Outcome outcome);
  void Run();
  // Watches for a text or the end, for at most kExpectedTextWatch.
  void WatchForText() const;
  // Begins the next write, where there is a file and none is begun yet.
  void BeginNext(std::unique_lock<std::mutex>& lock);

  WriteAndTell write_;
  HistoryFile* file_ = nullptr;  // where writes may be begun ahead, if anywhere
  Outcome outcome_;
  std::function<void()> idle_notice_;
  std::function<void()> after_write_;
  std::mutex mutex_;
  std::condition_variable work_or_stop_;
  std::condition_variable idle_;
  std::optional<std::string> waiting_;
  bool expected_ = false;  // an Expect not yet taken up
  bool woken_ = false;     // asked to expect or to write since it last slept
  bool writing_ = false;
  bool beginning_ = false;  // the next write's file being made, outside the lock
  bool stopping_ = false;
  // The next write, begun as soon as the last one was done: a call then waits
  // for no file to be made. Its temporary file goes when the writer ends.
  std::optional<atomic_file::BegunReplace> next_;
  // A text waits, or the end has come: what the writer watches without the
  // lock while it expects a text.
  std::atomic<bool> text_or_stop_{false};
  std::thread worker_;  // last: starts once everything above is ready
};

// The orderly end: waits until the writer is idle, so that no in-between
// write can land after this one, and drops its write begun ahead; then
// SaveHistory (stop marker and a synchronous write that throws
// HistoryWriteError).
void SaveHistory(HistoryWriter& writer, HistoryFile& file, LineList& lines, int debug_flag,
                 const std::tm& now);

}  // namespace calllog
