#include "ringdex/logger_status.h"

#include "ringdex/texts.h"

#include <utility>

namespace calllog {

LoggerStatus::LoggerStatus() : notice_(texts::kProductTitle) {}

void LoggerStatus::SetPortProblem(std::string problem) { port_problem_ = std::move(problem); }

void LoggerStatus::SetDroppedDatagrams(std::uint64_t dropped) { dropped_datagrams_ = dropped; }

bool LoggerStatus::SetHistorySaved(bool saved) {
  if (saved != history_not_saved_) return false;  // as it was
  history_not_saved_ = !saved;
  return true;
}

bool LoggerStatus::SetJournalProblem(std::string problem) {
  if (problem == journal_problem_) return false;
  journal_problem_ = std::move(problem);
  return true;
}

void LoggerStatus::SetCallNotice(std::string notice_line) { notice_ = std::move(notice_line); }

std::string LoggerStatus::Problems() const {
  std::string problems;
  if (!port_problem_.empty()) problems += " - " + port_problem_;
  if (dropped_datagrams_ > 0) {
    problems += " - ";
    problems += texts::kDroppedDatagramsOpen;
    problems += ' ' + std::to_string(dropped_datagrams_) + ' ';
    problems += texts::kDroppedDatagramsClose;
  }
  if (history_not_saved_) {
    problems += " - ";
    problems += texts::kHistoryNotSavedStatus;
  }
  if (!journal_problem_.empty()) problems += " - " + journal_problem_;
  return problems;
}

std::string LoggerStatus::Tip() const {
  const std::string problems = Problems();
  if (problems.empty()) return notice_;
  return std::string(texts::kProductTitle) + problems;
}

std::string LoggerStatus::CallTip() const {
  if (port_problem_.empty() && !history_not_saved_ && journal_problem_.empty()) return notice_;
  return std::string(texts::kProductTitle) + Problems();
}

std::string LoggerStatus::Caption(bool tray_available) const {
  if (tray_available && dropped_datagrams_ == 0) return std::string(texts::kProductTitle);
  return std::string(texts::kProductTitle) + Problems();
}

}  // namespace calllog
