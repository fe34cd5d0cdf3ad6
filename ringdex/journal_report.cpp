#include "ringdex/journal_report.h"

#include "ringdex/texts.h"

namespace calllog {

std::string JournalReason(const JournalWriter::Outcome& outcome) {
  switch (outcome.problem) {
    case append_file::Problem::kInUse:
      return std::string(texts::kJournalInUse);
    case append_file::Problem::kDenied:
      return std::string(texts::kJournalDenied);
    case append_file::Problem::kDiskFull:
      return std::string(texts::kJournalDiskFull);
    case append_file::Problem::kOther:
      break;
  }
  return outcome.reason;
}

std::string JournalNotSavedStatus(const JournalWriter::Outcome& outcome) {
  std::string status(texts::kJournalNotSavedSign);
  status += " (";
  status += JournalReason(outcome);
  status += ')';
  return status;
}

std::string JournalNotSavedBalloon(const JournalWriter::Outcome& outcome) {
  std::string balloon(texts::kJournalFileOpen);
  balloon += ' ';
  balloon += outcome.file;
  balloon += ' ';
  balloon += texts::kJournalNotSavedBalloonClose;
  balloon += " (";
  balloon += JournalReason(outcome);
  balloon += ")";
  balloon += texts::kJournalFullStop;
  balloon += texts::kJournalKeptForNextCall;
  return balloon;
}

}  // namespace calllog
