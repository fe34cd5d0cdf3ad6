// What the logger reports when its UDP port cannot be opened, for each problem
// the UDP component reports.

#include "ringdex/port_message.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Sjis;

// One problem as the UDP component reports it, and the whole message expected for it.
struct MessageCase {
  const char* name;
  int port;
  TNMUDP::PortProblem problem;
  // Filled in just for Other, where it becomes the end of the message. The remaining problems have
  // a fixed wording and leave it empty.
  std::string detail;  // the system's text, CP932
  std::string message;  // UTF-8
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class PortMessage : public ::testing::TestWithParam<MessageCase> {};

// Builds the PortError by hand, so no port has to be opened or blocked. The expected text is
// converted because the message is CP932.
TEST_P(PortMessage, NamesThePortAndTheReasonInJapanese) {
  const MessageCase& c = GetParam();
  EXPECT_EQ(PortProblemMessage(TNMUDP::PortError(c.port, c.problem, c.detail)), Sjis(c.message));
}

// The port appears in the text as it was given, also when it is no valid port: 70000 and -1 lie on
// either side of the range 1 to 65535 and share one wording.
INSTANTIATE_TEST_SUITE_P(
    Problems, PortMessage,
    ::testing::Values(
        MessageCase{"InUse", 514, TNMUDP::PortProblem::InUse, "",
                    "UDPポート 514 を開けません: 他のプログラムが使用中です"},
        MessageCase{"InUseOrDenied", 514, TNMUDP::PortProblem::InUseOrDenied, "",
                    "UDPポート 514 を開けません: 他のプログラムが使用中か、アクセスが拒否されました"},
        MessageCase{"NoPermission", 1000, TNMUDP::PortProblem::NoPermission, "",
                    "UDPポート 1000 を開けません: 権限がありません (1024 未満のポートには特権が必要です)"},
        MessageCase{"OutOfRange", 70000, TNMUDP::PortProblem::OutOfRange, "",
                    "UDPポート 70000 は範囲外です (1～65535)"},
        MessageCase{"OutOfRangeBelowOne", -1, TNMUDP::PortProblem::OutOfRange, "",
                    "UDPポート -1 は範囲外です (1～65535)"},
        MessageCase{"OtherWithTheSystemsText", 5514, TNMUDP::PortProblem::Other, Sjis("アドレスが無効です"),
                    "UDPポート 5514 を開けません: アドレスが無効です"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
