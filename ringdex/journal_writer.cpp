#include "ringdex/journal_writer.h"

#include "platform/cp932.h"
#include "platform/error_reason.h"
#include "platform/program_log.h"

#include <algorithm>
#include <utility>

namespace calllog {
namespace {

// A row's text for the log: UTF-8, without its line end.
std::string LoggedRow(std::string_view bytes) {
  while (bytes.ends_with('\n') || bytes.ends_with('\r')) bytes.remove_suffix(1);
  return cp932::ToUtf8(bytes);
}

void LogDropped(std::string_view bytes) {
  program_log::Error("Journal row dropped after " + std::to_string(JournalWriter::kMaxWaitingRows) +
                     " rows waited to be written: " + LoggedRow(bytes));
}

}  // namespace

std::string JournalRowOpening(const append_file::End& end) {
  if (end.size == 0) return JournalHeaderRow();
  const std::string_view tail = end.tail;
  if (tail.ends_with("\r\n")) return {};
  std::string opening;
  // A row cut inside a quoted field would take the next row into the field.
  const std::size_t line_start = tail.rfind('\n') == std::string_view::npos ? 0 : tail.rfind('\n') + 1;
  const auto quotes = std::count(tail.begin() + static_cast<std::ptrdiff_t>(line_start), tail.end(), '"');
  if (quotes % 2 == 1) opening += '"';
  opening += tail.ends_with('\r') && quotes % 2 == 0 ? "\n" : "\r\n";
  return opening;
}

JournalWriter::JournalWriter(std::filesystem::path folder, Report report)
    : folder_(std::move(folder)), report_(std::move(report)) {}

std::filesystem::path JournalWriter::FileOf(int year) const { return folder_ / JournalFileName(year); }

void JournalWriter::Add(const std::tm& local_time, const JournalCall& call) {
  Row row{JournalYear(local_time), call, JournalRow(call)};
  const std::lock_guard lock(mutex_);
  waiting_.push_back(std::move(row));
  while (waiting_.size() > kMaxWaitingRows) {
    // The log keeps what the file could not.
    LogDropped(waiting_.front().bytes);
    waiting_.pop_front();
  }
}

std::vector<JournalCall> JournalWriter::WaitingCalls() const {
  const std::lock_guard lock(mutex_);
  std::vector<JournalCall> calls;
  calls.reserve(waiting_.size());
  for (const Row& row : waiting_) calls.push_back(row.call);
  return calls;
}

void JournalWriter::LogWaiting() const {
  const std::lock_guard lock(mutex_);
  for (const Row& row : waiting_) program_log::Error("Journal row not written: " + LoggedRow(row.bytes));
}

void JournalWriter::WritePending() {
  const std::lock_guard one_at_a_time(writing_);
  std::deque<Row> rows;
  {
    const std::lock_guard lock(mutex_);
    rows.swap(waiting_);
  }
  if (rows.empty()) return;

  Outcome outcome;
  const std::size_t written = WriteRows(rows, outcome);
  {
    const std::lock_guard lock(mutex_);
    // What was not written goes back before what came meanwhile, in order.
    waiting_.insert(waiting_.begin(),
                    std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(written)),
                    std::make_move_iterator(rows.end()));
    while (waiting_.size() > kMaxWaitingRows) {
      LogDropped(waiting_.front().bytes);
      waiting_.pop_front();
    }
    outcome.waiting = waiting_.size();
  }
  if (report_) report_(outcome);
}

std::size_t JournalWriter::WriteRows(const std::deque<Row>& rows, Outcome& outcome) const {
  std::size_t done = 0;
  while (done < rows.size()) {
    const int year = rows[done].year;
    std::size_t end = done;
    std::string bytes;
    for (; end < rows.size() && rows[end].year == year; ++end) bytes += rows[end].bytes;
    const std::filesystem::path file = FileOf(year);
    const std::error_code error = append_file::Append(
        file, [&bytes](const append_file::End& file_end) { return JournalRowOpening(file_end) + bytes; });
    if (error) {
      outcome.written = false;
      outcome.file = JournalFileName(year);
      outcome.reason = error;
      program_log::Error("Journal not written: " + cp932::ToUtf8(cp932::FromPath(file)) + ": " +
                         error_reason::SystemTextUtf8(error) + "; " + std::to_string(rows.size() - done) +
                         " rows wait for the next call");
      return done;
    }
    done = end;
  }
  return done;
}

}  // namespace calllog
