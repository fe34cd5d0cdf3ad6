// The end of the program by its table of reasons: what a failed save leads
// to (a report, a question, a refusal, an exit code), and that the orderly
// end runs once whichever way comes first.

#include "ringdex/program_end.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using calllog::EndReason;
using calllog::FailureShown;

// The form's steps, recorded.
struct Recorded {
  int saves = 0;
  std::vector<FailureShown> shown;
  int asked = 0;
  int tray_icon_removed = 0;
  std::vector<int> exit_codes;  // one per end of the message loop
};

calllog::ProgramEnd::Steps StepsFor(Recorded& r, bool save_fails, bool answer_yes) {
  return {
      .save =
          [&r, save_fails] {
            ++r.saves;
            if (save_fails) throw std::runtime_error("history.txt not written");
          },
      .show_failure = [&r](const std::exception_ptr& error, FailureShown shown) {
        EXPECT_TRUE(error);
        r.shown.push_back(shown);
      },
      .ask_to_end_without_saving = [&r, answer_yes](const std::exception_ptr& error) {
        EXPECT_TRUE(error);
        ++r.asked;
        return answer_yes;
      },
      .remove_tray_icon = [&r] { ++r.tray_icon_removed; },
      .end_loop = [&r](int exit_code) { r.exit_codes.push_back(exit_code); },
  };
}

struct EndCase {
  const char* name;
  EndReason reason;
  bool failed_before;  // an end of the same reason whose save failed came first
  bool save_fails;
  bool answer_yes;
  // What follows:
  bool ends;
  std::vector<FailureShown> shown;
  int asked;
  int tray_icon_removed;
  std::vector<int> exit_codes;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ProgramEndByReason : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEndByReason, SavesThenEndsOrKeepsRunningAsItsRuleSays) {
  const EndCase& c = GetParam();
  calllog::ProgramEnd end;
  if (c.failed_before) {
    Recorded before;
    ASSERT_FALSE(end.End(c.reason, StepsFor(before, true, false))) << "the first failure ended the program";
  }
  Recorded r;
  const bool ended = end.End(c.reason, StepsFor(r, c.save_fails, c.answer_yes));

  EXPECT_EQ(ended, c.ends);
  EXPECT_EQ(end.Ended(), c.ends);
  EXPECT_EQ(r.saves, 1);
  EXPECT_EQ(r.shown, c.shown);
  EXPECT_EQ(r.asked, c.asked);
  EXPECT_EQ(r.tray_icon_removed, c.tray_icon_removed);
  EXPECT_EQ(r.exit_codes, c.exit_codes);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ProgramEndByReason,
    ::testing::Values(
        EndCase{"ExitCommandSaved", EndReason::kExitCommand, false, false, false, true, {}, 0, 0, {0}},
        // The first failure is reported as every error is, and the logger runs on.
        EndCase{"ExitCommandFirstFailure", EndReason::kExitCommand, false, true, false, false,
                {FailureShown::kReport}, 0, 0, {}},
        EndCase{"ExitCommandSecondFailureAnsweredNo", EndReason::kExitCommand, true, true, false, false, {}, 1, 0,
                {}},
        EndCase{"ExitCommandSecondFailureAnsweredYes", EndReason::kExitCommand, true, true, true, true, {}, 1, 1,
                {0}},
        EndCase{"ExitCommandSavedAfterAFailure", EndReason::kExitCommand, true, false, false, true, {}, 0, 0, {0}},
        EndCase{"SessionEndQuerySaved", EndReason::kSessionEndQuery, false, false, false, true, {}, 0, 0, {0}},
        // Refused and reported each time; it never asks.
        EndCase{"SessionEndQueryFailure", EndReason::kSessionEndQuery, false, true, false, false,
                {FailureShown::kBoxWhereSeen}, 0, 0, {}},
        EndCase{"SessionEndQuerySecondFailure", EndReason::kSessionEndQuery, true, true, true, false,
                {FailureShown::kBoxWhereSeen}, 0, 0, {}},
        // The loop ends already: nothing more to ask of it.
        EndCase{"SessionQuitSaved", EndReason::kSessionQuit, false, false, false, true, {}, 0, 0, {}},
        EndCase{"SessionQuitFailure", EndReason::kSessionQuit, false, true, true, true,
                {FailureShown::kStandardError}, 0, 0, {}},
        EndCase{"EndSignalSaved", EndReason::kEndSignal, false, false, false, true, {}, 0, 0, {0}},
        EndCase{"EndSignalFailure", EndReason::kEndSignal, false, true, true, true,
                {FailureShown::kStandardError}, 0, 0, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The exit command's question comes only after its own failure: a refused
// end of the session before it does not count.
TEST(ProgramEnd, ExitCommandAsksOnlyAfterAFailureOfItsOwn) {
  calllog::ProgramEnd end;
  Recorded session;
  ASSERT_FALSE(end.End(EndReason::kSessionEndQuery, StepsFor(session, true, true)));
  Recorded exit;
  EXPECT_FALSE(end.End(EndReason::kExitCommand, StepsFor(exit, true, true)));
  EXPECT_EQ(exit.asked, 0);
  EXPECT_EQ(exit.shown, std::vector<FailureShown>{FailureShown::kReport});
}

// Whichever end comes first runs; one after it saves nothing again and
// agrees, so that no second stop marker is written.
TEST(ProgramEnd, RunsOnceWhicheverEndComesFirst) {
  for (const calllog::EndRule& first : calllog::kEndRules) {
    if (first.reason == EndReason::kNoWindow) continue;  // there is no form to end
    calllog::ProgramEnd end;
    Recorded r;
    ASSERT_TRUE(end.End(first.reason, StepsFor(r, false, false)));
    Recorded after;
    for (const calllog::EndRule& then : calllog::kEndRules) {
      EXPECT_TRUE(end.End(then.reason, StepsFor(after, false, false)));
    }
    EXPECT_EQ(after.saves, 0);
    EXPECT_TRUE(after.exit_codes.empty());
  }
}

// Every reason has its row, and one row only.
TEST(ProgramEnd, EveryReasonHasOneRule) {
  for (const EndReason reason : {EndReason::kExitCommand, EndReason::kSessionEndQuery, EndReason::kSessionQuit,
                                 EndReason::kEndSignal, EndReason::kNoWindow}) {
    int rows = 0;
    for (const calllog::EndRule& rule : calllog::kEndRules) rows += rule.reason == reason ? 1 : 0;
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(calllog::EndRuleFor(reason).reason, reason);
  }
}

}  // namespace
