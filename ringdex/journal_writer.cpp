#include "ringdex/journal_writer.h"

#include "platform/cp932.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace calllog {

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
    std::cerr << "Journal row dropped after " << kMaxWaitingRows
              << " rows waited to be written: " << cp932::ToUtf8(waiting_.front().bytes) << std::flush;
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
  for (const Row& row : waiting_) std::cerr << "Journal row not written: " << cp932::ToUtf8(row.bytes);
  std::cerr << std::flush;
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
    waiting_.insert(waiting_.begin(), std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(written)),
                    std::make_move_iterator(rows.end()));
    while (waiting_.size() > kMaxWaitingRows) {
      std::cerr << "Journal row dropped after " << kMaxWaitingRows
                << " rows waited to be written: " << cp932::ToUtf8(waiting_.front().bytes) << std::flush;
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
      outcome.problem = append_file::ProblemOf(error);
      outcome.reason = append_file::ReasonText(error);
      std::cerr << "Journal not written: " << file.string() << ": " << cp932::ToUtf8(outcome.reason) << "; "
                << rows.size() - done << " rows wait for the next call" << std::endl;
      return done;
    }
    done = end;
  }
  return done;
}

}  // namespace calllog
