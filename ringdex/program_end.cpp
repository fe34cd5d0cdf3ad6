/*
 * Runs the save for a request to end and, when it throws, lets the reason's row in kEndRules
 * decide between asking, refusing and ending unsaved. ended_ and failed_before_ carry the outcome
 * from one call to the next.
 */
#include "ringdex/program_end.h"

#include <stdexcept>

namespace calllog {

const EndRule& EndRuleFor(EndReason reason) {
  for (const EndRule& rule : kEndRules) {
    if (rule.reason == reason) return rule;
  }
  throw std::invalid_argument("no end rule for this reason");
}

bool ProgramEnd::End(EndReason reason, const Steps& steps) {
  if (ended_) return true;
  const EndRule& rule = EndRuleFor(reason);
  int exit_code = 0;
  try {
    steps.save();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (rule.may_ask && failed_before_) {
      // Reported before: this time the user chooses.
      if (!steps.ask_to_end_without_saving(error)) return false;
      steps.remove_tray_icon();
    } else {
      steps.show_failure(error, rule.shown);
      if (rule.may_refuse) {
        // The first failed kExitCommand sets this and keeps running; the next failure asks.
        if (rule.may_ask) failed_before_ = true;
        return false;
      }
    }
    exit_code = rule.exit_code_unsaved;
  }
  ended_ = true;
  if (rule.ends_loop) steps.end_loop(exit_code);
  return true;
}

}  // namespace calllog
