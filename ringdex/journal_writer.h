#pragma once

// Writing the journal: each call's row is handed over on the user-interface
// thread and written, with the rows before it that are still waiting, by the
// history writer's thread right after the call's history write. The handler
// never waits for the disk.
//
// Each file is only ever added to (append_file), its rows in the order the
// calls came. A file that does not end in CR LF (a row cut short by a power
// cut, or a spreadsheet's save) gets its last line ended first, and a quote
// it left open closed, so that the next row stands on a line of its own. A
// new or empty file gets the header row first.
//
// Rows that cannot be written (the folder is read-only, the disk is full, a
// spreadsheet holds the file) wait in memory and are tried again with the
// next write, up to kMaxWaitingRows; beyond that the oldest go to the log
// (platform/program_log.h) instead, so that a journal that cannot be written
// for days does not take all memory.

#include "platform/append_file.h"
#include "ringdex/journal_row.h"

#include <cstddef>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace calllog {

class JournalWriter {
 public:
  static constexpr std::size_t kMaxWaitingRows = 10000;

  // How a write went: every row handed over is in its file, or what stopped it.
  struct Outcome {
    bool written = true;
    std::string file;         // the name of the file that could not be written (CP932)
    std::error_code reason;   // the system's error behind it
    std::size_t waiting = 0;  // rows kept for the next write
  };
  // Called after each write that had rows to write, on the writing thread.
  using Report = std::function<void(const Outcome&)>;

  // The journal files lie in `folder` (empty: the current folder).
  explicit JournalWriter(std::filesystem::path folder = {}, Report report = {});

  // A call's row for the file of its year; returns at once.
  void Add(const std::tm& local_time, const JournalCall& call);
  // Writes the rows waiting, oldest first, then reports (nothing to write:
  // nothing done, nothing reported).
  void WritePending();

  // The calls whose rows wait, oldest first.
  std::vector<JournalCall> WaitingCalls() const;
  // At the orderly end: the rows that still wait go to the log, the one
  // record left of them.
  void LogWaiting() const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  struct Row {
    int year;
    JournalCall call;
    std::string bytes;
  };

  // Writes `rows`, each run of one year to its file; gives how many were
  // written before a failure (all of them when none failed).
  std::size_t WriteRows(const std::deque<Row>& rows, Outcome& outcome) const;
  std::filesystem::path FileOf(int year) const;

  std::filesystem::path folder_;
  Report report_;
  mutable std::mutex mutex_;  // guards waiting_
  std::deque<Row> waiting_;
  std::mutex writing_;  // one write at a time
};

// What has to come before a new row for a file that ends as `end` does: the
// header row for an empty file; for one whose last line is cut short, a
// closing quote if a quoted field is left open, and the end of the line.
std::string JournalRowOpening(const append_file::End& end);

}  // namespace calllog
