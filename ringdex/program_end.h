#pragma once

// The end of the logger: each way it can be asked to end, and what follows
// when its save fails. The form runs the save and shows the failure; the
// rules of which end may ask the user, which may refuse and keep the logger
// running, which exit code it ends with and where a failure is shown are
// the table here.

#include <array>
#include <exception>
#include <functional>

namespace calllog {

enum class EndReason {
  kExitCommand,      // the menu's "プログラム終了"
  kSessionEndQuery,  // the session asks whether the program may end
  kSessionQuit,      // the session manager ends the program
  kEndSignal,        // SIGTERM, SIGHUP or SIGINT
  kNoWindow,         // the main window could not be made at start
};

// Where a failure is shown.
enum class FailureShown {
  kReport,          // the standard error report: a box, and standard error
  kBoxWhereSeen,    // the report where someone can see a box, else standard error alone
  kStandardError,   // standard error alone: nobody could close a box
};

struct EndRule {
  EndReason reason;
  // A save that fails after an earlier failed end of the same kind asks
  // whether to end without saving (the first one reports and keeps running).
  bool may_ask;
  // A save that fails keeps the program running.
  bool may_refuse;
  // The exit code when the program ends without its save (0 once saved).
  int exit_code_unsaved;
  FailureShown shown;
  // Whether the end asks the message loop to end; false where it ends
  // already, or never ran.
  bool ends_loop;
};

inline constexpr std::array<EndRule, 5> kEndRules{{
    // reason                       ask    refuse exit  shown                          ends loop
    {EndReason::kExitCommand,       true,  true,  0,    FailureShown::kReport,         true},
    {EndReason::kSessionEndQuery,   false, true,  0,    FailureShown::kBoxWhereSeen,   true},
    {EndReason::kSessionQuit,       false, false, 0,    FailureShown::kStandardError,  false},
    {EndReason::kEndSignal,         false, false, 1,    FailureShown::kStandardError,  true},
    {EndReason::kNoWindow,          false, false, 1,    FailureShown::kBoxWhereSeen,   false},
}};

const EndRule& EndRuleFor(EndReason reason);

// The orderly end, run once whichever way comes first.
class ProgramEnd {
 public:
  struct Steps {
    // Saves everything and removes the tray icon; throws when a save fails.
    std::function<void()> save;
    // Shows a failed save as the rule says.
    std::function<void(const std::exception_ptr& error, FailureShown shown)> show_failure;
    // Asks whether to end without saving; true for はい.
    std::function<bool(const std::exception_ptr& error)> ask_to_end_without_saving;
    // What the save would have done last, when the program ends without it.
    std::function<void()> remove_tray_icon;
    // Ends the message loop with the exit code.
    std::function<void(int exit_code)> end_loop;
  };

  // Runs the end for `reason`; true when the program ends (or had ended
  // already), false when it keeps running.
  bool End(EndReason reason, const Steps& steps);
  // The orderly end has run: a close request may now close the window.
  bool Ended() const { return ended_; }

 private:
  bool ended_ = false;
  // A save at an end that may ask failed: the next one asks.
  bool failed_before_ = false;
};

}  // namespace calllog
