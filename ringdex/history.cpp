#include "ringdex/history.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <new>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/data_file.h"
#include "platform/error_reason.h"
#include "platform/file_entry.h"
#include "platform/local_time.h"
#include "platform/program_log.h"
#include "ringdex/call_record.h"
#include "ringdex/texts.h"

namespace calllog {
namespace {

// A path in a log line (UTF-8), whatever characters it holds.
std::string PathText(const std::filesystem::path& path) { return cp932::ToUtf8(cp932::FromPath(path)); }

// The name the file that could not be loaded is set aside under: its own
// with ".unreadable-" and the date and time appended.
std::filesystem::path SetAsideName(const std::filesystem::path& path) {
  const std::tm local = local_time::Now();
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, ".unreadable-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::filesystem::path name = path;
  name += stamp;
  return name;
}

// Moves the file that could not be loaded to a new name beside it, with the
// date and time appended (and a counter when that name is taken).
std::error_code SetAside(const std::filesystem::path& path) {
  const std::filesystem::path base = SetAsideName(path);
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path candidate = base;
    if (n > 1) {
      candidate += '-';  // in two steps: g++ 12 warns falsely of "-" + text
      candidate += std::to_string(n);
    }
    const std::error_code ec = file_entry::RenameNoReplace(path, candidate);
    if (!ec) {
      program_log::Note("History file that could not be loaded set aside as " + PathText(candidate));
      return {};
    }
    if (ec == std::errc::file_exists) continue;
    // Gone meanwhile: then there is nothing left to protect.
    if (file_entry::NothingUnder(path)) return {};
    return ec;
  }
  return std::make_error_code(std::errc::file_exists);
}

// Fills the temporary file of a replace.
using WriteBytes = std::function<std::error_code(const std::filesystem::path& target)>;

// What a write came to: the system's error (none when the file was
// written), and the step that failed, for the log.
struct WriteOutcome {
  std::error_code error;
  std::string step;
};

WriteOutcome Write(const std::filesystem::path& path, bool& set_aside_pending,
                   const WriteBytes& write_bytes) {
  if (set_aside_pending) {
    if (std::error_code ec = SetAside(path)) return {ec, "cannot set aside the unreadable " + path.string()};
    set_aside_pending = false;
  }
  if (std::error_code ec = write_bytes(path)) return {ec, "cannot write " + path.string()};
  return {};
}

// The list's text in pieces of about atomic_file::kChunkBytes, line by line:
// a long list is never copied whole.
std::error_code ReplaceWithLines(const std::filesystem::path& target, const LineList& lines) {
  std::size_t next = 0;
  return atomic_file::Replace(target, [&lines, &next](std::string& chunk) {
    for (; next < lines.Count() && chunk.size() < atomic_file::kChunkBytes; ++next) {
      lines.AppendText(next, next + 1, chunk);
    }
  });
}

WriteBytes LinesWriter(const LineList& lines) {
  return [&lines](const std::filesystem::path& target) { return ReplaceWithLines(target, lines); };
}

WriteBytes TextWriter(std::string_view text) {
  return [text](const std::filesystem::path& target) { return atomic_file::Replace(target, text); };
}

bool WriteQuietly(const std::filesystem::path& path, bool& set_aside_pending,
                  const WriteBytes& write_bytes) noexcept {
  try {
    const WriteOutcome outcome = Write(path, set_aside_pending, write_bytes);
    if (!outcome.error) return true;
    program_log::Error("History file not written: " + outcome.step + ": " +
                       error_reason::SystemTextUtf8(outcome.error));
  } catch (const std::exception& e) {
    program_log::Error(std::string("History file not written: ") + e.what());
  }
  return false;
}

}  // namespace

HistoryWriteError::HistoryWriteError(std::error_code reason)
    : error_reason::Failure(std::string(texts::kHistoryWriteError), reason) {}

std::string StampedLine(const std::tm& local_time, std::string_view text) {
  std::string line = Timestamp(local_time);
  line += ' ';
  line += text;
  return line;
}

HistoryFile::HistoryFile(std::filesystem::path path) : path_(std::move(path)) {}

void HistoryFile::Load(LineList& lines) {
  const std::lock_guard lock(mutex_);
  // A write killed before its rename left its temporary file, as large as
  // the history; no write of this run has started yet.
  atomic_file::RemoveLeftovers(path_);
  const data_file::Contents file = data_file::Read(path_, kMaxHistoryBytes);
  if (file.Read()) {
    lines.SetText(file.View());
    set_aside_pending_ = false;
  } else {
    set_aside_pending_ = !(file.status == data_file::Status::kMissing && file_entry::NothingUnder(path_));
    if (set_aside_pending_) {
      program_log::Warning("History file not loaded: " + PathText(path_) + ": " +
                           error_reason::SystemTextUtf8(file.error) + "; set aside at the first write");
    }
  }
}

void HistoryFile::Save(const LineList& lines) {
  const std::lock_guard lock(mutex_);
  const WriteOutcome outcome = Write(path_, set_aside_pending_, LinesWriter(lines));
  if (outcome.error) throw HistoryWriteError(outcome.error);
}

bool HistoryFile::SaveQuietly(const LineList& lines) noexcept {
  const std::lock_guard lock(mutex_);
  return WriteQuietly(path_, set_aside_pending_, LinesWriter(lines));
}

bool HistoryFile::SaveQuietly(std::string_view text) noexcept {
  const std::lock_guard lock(mutex_);
  return WriteQuietly(path_, set_aside_pending_, TextWriter(text));
}

void LoadHistory(HistoryFile& file, LineList& lines, int debug_flag, const std::tm& now) {
  file.Load(lines);
  if (debug_flag == 0) lines.Insert(0, StampedLine(now, texts::kStartMarker));
}

void SaveHistory(HistoryFile& file, LineList& lines, int debug_flag, const std::tm& now) {
  if (debug_flag == 0) lines.Insert(0, StampedLine(now, texts::kStopMarker));
  file.Save(lines);
}

}  // namespace calllog
