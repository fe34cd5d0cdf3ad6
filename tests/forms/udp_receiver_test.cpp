/*
 * Checks TNMUDP with real UDP sockets on this machine: what an event carries, how long datagrams
 * are cut, and which ports are refused. The fixture opens the receiver on a free port and installs
 * a handler that reads the datagram during its event and appends the result to events_. A delivery
 * test sends from a second socket, then runs Qt's event loop until enough events have come, since
 * nothing arrives while the loop stands still. Port tests turn the thrown error into a value they
 * can compare. The low-port test depends on the user's rights, so under root the program starts
 * itself again without them.
 */
#include "platform/forms/udp_receiver.h"

#include "support/box_recorder.h"
#include "support/temp_dir.h"
#include "support/udp_port.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>


namespace {

// Runs the event loop on the test's own thread, so handlers run inside this call and events_ needs
// no lock.
bool ProcessEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Asks once more, so a condition met in the last pass before the 10 second limit still counts.
  return done();
}

// What SetLocalPort reported: the port and the problem, or nothing when the
// port opened.
struct Refusal {
  int port;
  TNMUDP::PortProblem problem;
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

// Catches PortError alone: another exception passes through and fails the test instead of looking
// like a refusal.
std::optional<Refusal> OpenRefusal(const std::function<void()>& open) {
  try {
    open();
  } catch (const TNMUDP::PortError& e) {
    return Refusal{e.Port(), e.Problem()};
  }
  return std::nullopt;
}

struct Event {
  int count;
  std::string from_ip;
  int from_port;
  std::string text;  // what ReadBuffer gave during the event
};

class UdpReceiver : public ::testing::Test {
 protected:
  // The handler must read the text while the event runs, because ReadBuffer gives the datagram of
  // the current event.
  void SetUp() override {
    port_ = testing_support::FreeUdpPort();
    receiver_.SetLocalPort(port_);
    receiver_.OnDataReceived = [this](int count, const std::string& ip, int port) {
      std::string text(TNMUDP::kBufferSize, '\0');
      text.resize(static_cast<std::size_t>(receiver_.ReadBuffer(text.data(), TNMUDP::kBufferSize)));
      events_.push_back({count, ip, port, text});
      // Called after the event is stored, so the number counts from 1 and the event stays in
      // events_ even when the hook throws.
      if (during_event_) during_event_(events_.size());
    };
    // Port 0 lets the system pick the sender's port; tests compare it through sender_.localPort().
    ASSERT_TRUE(sender_.bind(QHostAddress::LocalHost, 0));
  }

  // Port 0 stands for port_, the one SetUp opened. It returns void because ASSERT_EQ can only be
  // used in such a function.
  void Send(const std::string& bytes, int port = 0) {
    const qint64 sent = sender_.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()),
                                              QHostAddress::LocalHost, static_cast<quint16>(port ? port : port_));
    ASSERT_EQ(sent, static_cast<qint64>(bytes.size()));
  }

  bool WaitForEvents(std::size_t n) {
    return ProcessEventsUntil([&] { return events_.size() >= n; });
  }

  int port_ = 0;
  TNMUDP receiver_{nullptr};
  QUdpSocket sender_;
  std::vector<Event> events_;
  std::function<void(std::size_t)> during_event_;
};

TEST_F(UdpReceiver, RaisesOneEventWithCountSenderAddressAndPort) {
  const std::string message = "<190>Jun 10 12:00:00 RTX1000: [ISDN] Detect call at bri1 from 0312345678";
  Send(message);
  ASSERT_TRUE(WaitForEvents(1));
  QCoreApplication::processEvents();  // a second event would come now

  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].count, static_cast<int>(message.size()));
  EXPECT_EQ(events_[0].from_ip, "127.0.0.1");
  EXPECT_EQ(events_[0].from_port, sender_.localPort());
  EXPECT_EQ(events_[0].text, message);
  EXPECT_TRUE(receiver_.IsBound());
  EXPECT_EQ(receiver_.LocalPort(), port_);
}

struct SizeCase {
  std::size_t sent;
  std::size_t received;
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.sent; }
};

class UdpReceiverSizes : public UdpReceiver, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(UdpReceiverSizes, CutsLongDatagramsToTheBufferSize) {
  std::string message;
  // The alphabet repeats every 26 bytes, which shows which part was kept: the first 2048 of 3000
  // bytes begin with "a", the last 2048 would begin with "q" (952 % 26 = 16).
  for (std::size_t i = 0; i < GetParam().sent; ++i) message += static_cast<char>('a' + i % 26);
  Send(message);
  ASSERT_TRUE(WaitForEvents(1));
  // The event reports the size after the cut: 3000 bytes sent give a count of 2048.
  EXPECT_EQ(events_[0].count, static_cast<int>(GetParam().received));
  EXPECT_EQ(events_[0].text, message.substr(0, GetParam().received));
}

// The sizes stand on both sides of the 2048 byte limit, and an empty datagram must raise an event
// too. Names such as Sent2049Received2048 keep to the letters and digits that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Sizes, UdpReceiverSizes,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{1, 1}, SizeCase{2048, 2048},
                                           SizeCase{2049, 2048}, SizeCase{3000, 2048}),
                         [](const auto& info) {
                           return "Sent" + std::to_string(info.param.sent) + "Received" +
                                  std::to_string(info.param.received);
                         });

// The datagrams get shorter, 30 bytes, then 6, then none, so text or a length left from an earlier
// one would show.
TEST_F(UdpReceiver, GivesEachEventItsOwnDatagramNeverAnEarlierOne) {
  Send("first datagram, the longer one");
  Send("second");
  Send("");
  ASSERT_TRUE(WaitForEvents(3));
  EXPECT_EQ(events_[0].text, "first datagram, the longer one");
  EXPECT_EQ(events_[1].text, "second");
  EXPECT_EQ(events_[2].text, "");
  EXPECT_EQ(events_[2].count, 0);
}

TEST_F(UdpReceiver, ReadBufferCopiesNoMoreThanAsked) {
  std::string head;
  receiver_.OnDataReceived = [&](int, const std::string&, int) {
    // The dashes mark untouched bytes: after a read of 5, the last three must still be there, with
    // neither a further digit nor a closing zero written over them.
    char buffer[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
    const int n = receiver_.ReadBuffer(buffer, 5);
    head.assign(buffer, 8);
    events_.push_back({n, "", 0, ""});
  };
  Send("0312345678");
  ASSERT_TRUE(WaitForEvents(1));
  EXPECT_EQ(events_[0].count, 5);
  EXPECT_EQ(head, "03123---");
}

// A handler that opens a modal box runs a nested event loop; datagrams that
// come meanwhile are handled inside it, and the outer handler still reads its own.
TEST_F(UdpReceiver, HandlesDatagramsInsideANestedEventLoop) {
  std::string outer_text_after_nested;
  receiver_.OnDataReceived = [&](int count, const std::string& ip, int port) {
    events_.push_back({count, ip, port, ""});
    // The nested event is the second one and returns here; only the first sends and waits.
    if (events_.size() != 1) return;
    Send("during the box");
    ProcessEventsUntil([&] { return events_.size() >= 2; });
    std::string text(64, '\0');
    text.resize(static_cast<std::size_t>(receiver_.ReadBuffer(text.data(), 64)));
    outer_text_after_nested = text;
  };
  Send("opens a box");
  // The second event is counted while the outer handler still runs, but this wait looks again only
  // after processEvents returns, when the outer text has been read.
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_EQ(events_[1].count, static_cast<int>(std::string("during the box").size()));
  EXPECT_EQ(outer_text_after_nested, "opens a box");
}

TEST_F(UdpReceiver, ReportsAnErrorOfTheHandlerAndKeepsReceiving) {
  BoxRecorder recorder;
  during_event_ = [](std::size_t n) {
    // Only the first event throws; the second shows that the receiver outlived the error.
    if (n == 1) throw std::runtime_error("handler failed");
  };
  Send("one");
  ASSERT_TRUE(WaitForEvents(1));
  Send("two");
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_EQ(events_[1].text, "two");
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].text, "handler failed.");
}

TEST_F(UdpReceiver, RebindingMovesToTheNewPortAndFreesTheOld) {
  const int old_port = port_;
  const int new_port = testing_support::FreeUdpPort();
  receiver_.SetLocalPort(new_port);
  EXPECT_EQ(receiver_.LocalPort(), new_port);

  QUdpSocket other;
  // DontShareAddress makes this bind fail if the receiver still holds the old port.
  EXPECT_TRUE(other.bind(QHostAddress::AnyIPv4, static_cast<quint16>(old_port), QAbstractSocket::DontShareAddress))
      << "the old port is still held";
  // The new port must be named, as port_ still holds the old one.
  Send("to the new port", new_port);
  ASSERT_TRUE(WaitForEvents(1));
  EXPECT_EQ(events_[0].text, "to the new port");
}

TEST_F(UdpReceiver, PortInUseByAnotherSocketIsRefusedAsInUse) {
  // The other program allows sharing (as Qt and many daemons do by default);
  // the receiver must still not share the port with it.
  QUdpSocket holder;
  const int busy = testing_support::FreeUdpPort();
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, static_cast<quint16>(busy), QAbstractSocket::ShareAddress));

  EXPECT_EQ(OpenRefusal([&] { receiver_.SetLocalPort(busy); }), (Refusal{busy, TNMUDP::PortProblem::InUse}));
  // SetUp had opened another port: a refusal leaves the receiver closed, not back on its former
  // port.
  EXPECT_FALSE(receiver_.IsBound());
}

class UdpReceiverRange : public UdpReceiver, public ::testing::WithParamInterface<int> {};

TEST_P(UdpReceiverRange, PortOutOfRangeIsRefusedAndTheOldSocketClosed) {
  EXPECT_EQ(OpenRefusal([&] { receiver_.SetLocalPort(GetParam()); }),
            (Refusal{GetParam(), TNMUDP::PortProblem::OutOfRange}));
  EXPECT_FALSE(receiver_.IsBound());
  EXPECT_EQ(receiver_.LocalPort(), GetParam());
}

// 0 and 65536 lie just outside the valid range of 1 to 65535.
INSTANTIATE_TEST_SUITE_P(Ports, UdpReceiverRange, ::testing::Values(0, -1, 65536, 70000),
                         [](const auto& info) {
                           // A minus sign is not allowed in a test name, so -1 becomes PortMinus1.
                           return info.param < 0 ? "PortMinus" + std::to_string(-info.param)
                                                 : "Port" + std::to_string(info.param);
                         });

// The first port open to ordinary users; it stays 1024 when the file cannot be opened.
int UnprivilegedPortStart() {
  std::ifstream in("/proc/sys/net/ipv4/ip_unprivileged_port_start");
  int start = 1024;
  in >> start;
  return start;
}

// Ports below 1024 need privilege on Linux.
constexpr int kLowPort = 1000;

TEST(UdpReceiverPrivilege, LowPortIsRefusedForWantOfPermissionWithoutPrivilege) {
  if (::geteuid() == 0) GTEST_SKIP() << "runs as root; the next test runs it as another user";
  // With a start of 1024, port 1000 is refused and the test goes on; with a start of 0 there would
  // be no refusal to see.
  if (UnprivilegedPortStart() <= kLowPort) GTEST_SKIP() << "this system lets everyone open low ports";
  TNMUDP receiver(nullptr);
  EXPECT_EQ(OpenRefusal([&] { receiver.SetLocalPort(kLowPort); }),
            (Refusal{kLowPort, TNMUDP::PortProblem::NoPermission}));
  EXPECT_FALSE(receiver.IsBound());
}

// Tests often run as root: then this program runs the test above again as the
// user "nobody", in a process of its own.
TEST(UdpReceiverPrivilege, LowPortTestAlsoRunsForAnUnprivilegedUserWhenStartedAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "the test above ran as this user";
  const QString as_nobody = QStandardPaths::findExecutable("setpriv");
  if (as_nobody.isEmpty()) GTEST_SKIP() << "no setpriv to give up root";
  // The group list is cleared as well, or the child would keep root's supplementary groups. The
  // last "--" ends setpriv's own options.
  const QStringList drop = {"--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  const QString self = QCoreApplication::applicationFilePath();
  // Tries the access as nobody, since root's own view says nothing about it; a setpriv that fails
  // also leads to the skip.
  if (QProcess::execute(as_nobody, drop + QStringList{"test", "-x", self}) != 0)
    GTEST_SKIP() << "the test program is out of reach of the user nobody";

  QProcess child;
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The filter spells out the name of the test above and must change with it.
  child.start(as_nobody, drop + QStringList{self, "--gtest_filter=UdpReceiverPrivilege."
                                                  "LowPortIsRefusedForWantOfPermissionWithoutPrivilege"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromUtf8(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // Exit code 0 is not enough: a filter that matches nothing, or a skipped test, also ends with 0.
  // So the output must show one passed test or the one accepted reason for skipping.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.") || output.contains("this system lets everyone open low ports"))
      << output.toStdString();
}

}  // namespace
