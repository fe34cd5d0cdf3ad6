#pragma once

// The standard error report: an error that escapes an event handler is shown in
// a message box with an error icon, the application title as caption and the
// error text with a full stop added; the program goes on. A failure that
// carries the system's reason (error_reason::Failure) names it after its
// text: "ファイル history.txt を作成できません (ディスクの空き領域がありません).".
// Every report is written to the log (platform/program_log.h) too.

#include <exception>
#include <functional>
#include <string>

namespace error_report {

// The text that the report shows for an exception: its message (CP932), the
// reason's words where it carries a reason, and ".".
std::string TextOf(const std::exception_ptr& error);

// Writes TextOf(error) to the log as an error, and gives it: where no box
// can be shown (or the box asks something of its own).
std::string Log(const std::exception_ptr& error);

// Shows the report for the current or given exception (also writes it to the log).
void Report(const std::exception_ptr& error);

// Report where someone can see a box (application::HasDisplay), else Log
// alone: on a platform without a display a modal box would wait for nobody.
void ReportWhereSeen(const std::exception_ptr& error);

// Runs a handler and reports whatever it throws, so that Qt never sees an exception.
// Returns false when an error was reported.
bool Guard(const std::function<void()>& handler);

}  // namespace error_report
