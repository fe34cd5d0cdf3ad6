// The end signals caught before there is anything to end (the logger's
// start): a request that comes then waits for the handler and is handed to
// it once, from the message loop, whether the loop read it before the
// handler was set (a box's nested loop during the start) or not.

#include "platform/qt/end_signals.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace {

struct EarlyRequest {
  const char* name;
  int signal_number;
  bool loop_ran_before_the_handler;
};

void PrintTo(const EarlyRequest& c, std::ostream* os) { *os << c.name; }

class EndSignalsBeforeTheHandler : public ::testing::TestWithParam<EarlyRequest> {};

TEST_P(EndSignalsBeforeTheHandler, AreHandedToTheHandlerOnceItIsSet) {
  int requests = 0;
  EndSignals end_signals;
  ASSERT_EQ(std::raise(GetParam().signal_number), 0);
  ASSERT_EQ(std::raise(GetParam().signal_number), 0);  // two before the loop looked count as one
  if (GetParam().loop_ran_before_the_handler) QCoreApplication::processEvents();
  end_signals.Handle([&] { ++requests; });
  EXPECT_EQ(requests, 0) << "handled inside Handle, not from the loop";
  QCoreApplication::processEvents();
  EXPECT_EQ(requests, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(requests, 1);

  // One that comes later goes to the handler as usual.
  ASSERT_EQ(std::raise(GetParam().signal_number), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(requests, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, EndSignalsBeforeTheHandler,
    ::testing::Values(EarlyRequest{"SigtermWaitingInThePipe", SIGTERM, false},
                      EarlyRequest{"SigtermReadInANestedLoop", SIGTERM, true},
                      EarlyRequest{"SighupReadInANestedLoop", SIGHUP, true},
                      EarlyRequest{"SigintWaitingInThePipe", SIGINT, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
