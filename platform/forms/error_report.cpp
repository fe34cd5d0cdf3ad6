/*
 * Turns an exception into one sentence, logs it and, where a box can be seen, shows it. Guard
 * hands whatever a handler throws to Report; Report and ReportWhereSeen both go through Log, which
 * takes its words from TextOf, so the box and the log carry the same text.
 */
#include "platform/forms/error_report.h"

#include "platform/cp932.h"
#include "platform/error_reason.h"
#include "platform/forms/application.h"
#include "platform/forms/failure_text.h"
#include "platform/forms/message_box.h"
#include "platform/program_log.h"

namespace error_report {

std::string TextOf(const std::exception_ptr& error) {
  std::string text;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const error_reason::Failure& e) {
      text = failure_text::WithReason(e.what(), e.Reason());
    } catch (const std::exception& e) {
      text = e.what();
    } catch (...) {
      // An exception without a message reads like one with an empty message.
    }
  }
  // A null `error` also leaves the text empty, so the result is "." alone.
  return text + ".";
}

std::string Log(const std::exception_ptr& error) {
  std::string text = TextOf(error);
  program_log::Error(cp932::ToUtf8(text));
  return text;
}

void Report(const std::exception_ptr& error) {
  // Null stands for the exception being handled, so a catch block may pass nothing.
  const std::exception_ptr shown = error ? error : std::current_exception();
  // The report is the last line of defence: nothing may escape from it.
  try {
    // Logged before the box opens, so the entry is there even if showing the box throws.
    const std::string text = Log(shown);
    message_box::Show(application::Title(), text, message_box::Icon::Error);
  } catch (...) {
    program_log::Error("error report failed");
  }
}

void ReportWhereSeen(const std::exception_ptr& error) {
  if (application::HasDisplay()) {
    Report(error);
    return;
  }
  try {
    Log(error ? error : std::current_exception());
  } catch (...) {
    program_log::Error("error report failed");
  }
}

bool Guard(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    Report(std::current_exception());
    return false;
  }
}

}  // namespace error_report
