#include "ringdex/journal_report.h"

#include "platform/forms/failure_text.h"
#include "ringdex/texts.h"

namespace calllog {

std::string JournalNotSavedStatus(const JournalWriter::Outcome& outcome) {
  return failure_text::WithReason(texts::kJournalNotSavedStatus, outcome.reason);
}

std::string JournalNotSavedBalloon(const JournalWriter::Outcome& outcome) {
  std::string balloon(texts::kJournalFileOpen);
  balloon += ' ';
  balloon += outcome.file;
  balloon += ' ';
  balloon += texts::kJournalNotSavedBalloonClose;
  balloon = failure_text::WithReason(balloon, outcome.reason);
  balloon += texts::kJournalFullStop;
  balloon += texts::kJournalKeptForNextCall;
  return balloon;
}

}  // namespace calllog
