#pragma once

// The history file: the call list's text, newest line first, loaded at start
// with a start marker and written at the orderly end with a stop marker.

#include "platform/data_file.h"
#include "platform/error_reason.h"
#include "platform/line_list.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace calllog {

inline constexpr std::string_view kHistoryFileName = "history.txt";

// A larger file is treated like an unreadable one: the call list could not
// show it, and it is kept rather than replaced.
inline constexpr std::size_t kMaxHistoryBytes = data_file::kMaxBytes;

// "ファイル history.txt を作成できません" (CP932), and the system's reason.
class HistoryWriteError : public error_reason::Failure {
 public:
  explicit HistoryWriteError(std::error_code reason);
};

// A marker or update line: the timestamp, one space, the text.
std::string StampedLine(const std::tm& local_time, std::string_view text);

// Loads and writes may come from two threads (the in-between writes of the
// history writer and the orderly end): they take turns.
class HistoryFile {
 public:
  explicit HistoryFile(std::filesystem::path path = std::filesystem::path(kHistoryFileName));

  // At start, before any write: removes the temporary files that a write
  // killed before its rename left, then replaces the lines with the file's;
  // silent on any failure (lines unchanged).
  // Remembers a file that exists but could not be loaded (not a regular file,
  // no access, a read error, larger than kMaxHistoryBytes), so that the first
  // write renames it aside to "<name>.unreadable-yyyymmdd-hhnnss" instead of
  // replacing it; if that rename fails, the write fails. Both the file that
  // could not be loaded (with why) and its new name are written to the log.
  void Load(LineList& lines);

  // Writes the lines' text atomically, a piece at a time, so the whole text
  // is never held beside the list. Throws HistoryWriteError with the
  // system's reason. A file name that is a symbolic link is written
  // through: its target is replaced and the link stays.
  void Save(const LineList& lines);

  // The in-between write after a call: reports a failure in the log only
  // (program_log: standard error, and ringdex.log once it is open).
  bool SaveQuietly(const LineList& lines) noexcept;
  // The same for the list's text already built (the history writer's form).
  bool SaveQuietly(std::string_view text) noexcept;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::mutex mutex_;  // guards set_aside_pending_ and keeps writes apart
  bool set_aside_pending_ = false;
};

// Load, then the start marker on top unless debug_flag is nonzero.
void LoadHistory(HistoryFile& file, LineList& lines, int debug_flag, const std::tm& now);
// The stop marker on top unless debug_flag is nonzero, then the write.
void SaveHistory(HistoryFile& file, LineList& lines, int debug_flag, const std::tm& now);

}  // namespace calllog
