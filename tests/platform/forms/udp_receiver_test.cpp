// The UDP component with real sockets on loopback: one event per datagram
// with its sender, long datagrams cut, nested message loops, the port's
// range and a port that another socket holds.

#include "platform/forms/udp_receiver.h"

#include "platform/forms/application.h"
#include "support/box_recorder.h"
#include "support/event_wait.h"
#include "support/udp_port.h"
#include "udp_refusal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using forms_testing::OpenRefusal;
using forms_testing::Refusal;

bool ProcessEventsUntil(const std::function<bool()>& done) { return testing_support::WaitUntil(done, 10000); }

struct Event {
  int count;
  std::string from_ip;
  int from_port;
  std::string text;  // what ReadBuffer gave during the event
};

class UdpReceiver : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = testing_support::FreeUdpPort();
    receiver_.SetLocalPort(port_);
    receiver_.OnDataReceived = [this](int count, const std::string& ip, int port) {
      std::string text(TNMUDP::kBufferSize, '\0');
      text.resize(static_cast<std::size_t>(receiver_.ReadBuffer(text.data(), TNMUDP::kBufferSize)));
      events_.push_back({count, ip, port, text});
      if (during_event_) during_event_(events_.size());
    };
  }

  void Send(const std::string& bytes, int port = 0) { sender_.SendTo(port ? port : port_, bytes); }

  bool WaitForEvents(std::size_t n) {
    return ProcessEventsUntil([&] { return events_.size() >= n; });
  }

  int port_ = 0;
  TNMUDP receiver_{nullptr};
  testing_support::UdpSocket sender_;
  std::vector<Event> events_;
  std::function<void(std::size_t)> during_event_;
};

TEST_F(UdpReceiver, RaisesOneEventWithCountSenderAddressAndPort) {
  const std::string message = "<190>Jun 10 12:00:00 RTX1000: [ISDN] Detect call at bri1 from 0312345678";
  Send(message);
  ASSERT_TRUE(WaitForEvents(1));
  application::ProcessMessages();  // a second event would come now

  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].count, static_cast<int>(message.size()));
  EXPECT_EQ(events_[0].from_ip, "127.0.0.1");
  EXPECT_EQ(events_[0].from_port, sender_.Port());
  EXPECT_EQ(events_[0].text, message);
  EXPECT_TRUE(receiver_.IsBound());
  EXPECT_EQ(receiver_.LocalPort(), port_);
}

// The sender filter goes by this address: another loopback address is
// another sender.
TEST_F(UdpReceiver, NamesTheAddressTheDatagramCameFrom) {
  if (!testing_support::OtherLoopbackSendersArrive()) GTEST_SKIP() << "this system cannot send as another sender";
  testing_support::SendUdp(port_, "from another sender", "127.0.0.2");
  ASSERT_TRUE(WaitForEvents(1));
  EXPECT_EQ(events_[0].from_ip, "127.0.0.2");
  EXPECT_EQ(events_[0].text, "from another sender");
}

struct SizeCase {
  std::size_t sent;
  std::size_t received;
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.sent; }
};

class UdpReceiverSizes : public UdpReceiver, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(UdpReceiverSizes, CutsLongDatagramsToTheBufferSize) {
  std::string message;
  for (std::size_t i = 0; i < GetParam().sent; ++i) message += static_cast<char>('a' + i % 26);
  Send(message);
  ASSERT_TRUE(WaitForEvents(1));
  EXPECT_EQ(events_[0].count, static_cast<int>(GetParam().received));
  EXPECT_EQ(events_[0].text, message.substr(0, GetParam().received));
}

INSTANTIATE_TEST_SUITE_P(Sizes, UdpReceiverSizes,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{1, 1}, SizeCase{2048, 2048},
                                           SizeCase{2049, 2048}, SizeCase{3000, 2048}),
                         [](const auto& info) {
                           return "Sent" + std::to_string(info.param.sent) + "Received" +
                                  std::to_string(info.param.received);
                         });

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
  bool nested_came_inside = false;
  receiver_.OnDataReceived = [&](int count, const std::string& ip, int port) {
    events_.push_back({count, ip, port, ""});
    if (events_.size() != 1) return;
    Send("during the box");
    nested_came_inside = ProcessEventsUntil([&] { return events_.size() >= 2; });
    std::string text(64, '\0');
    text.resize(static_cast<std::size_t>(receiver_.ReadBuffer(text.data(), 64)));
    outer_text_after_nested = text;
  };
  Send("opens a box");
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_TRUE(nested_came_inside) << "the datagram waited until the outer handler returned";
  EXPECT_EQ(events_[1].count, static_cast<int>(std::string("during the box").size()));
  EXPECT_EQ(outer_text_after_nested, "opens a box");
}

// Boxes inside boxes: each nested loop handles what comes while it runs, in
// the order sent, and every handler reads its own datagram when its box closes.
TEST_F(UdpReceiver, HandlesDatagramsInsideNestedLoopsTwoDeep) {
  std::vector<std::string> order;
  std::vector<std::string> own_after_box;
  receiver_.OnDataReceived = [&](int, const std::string&, int) {
    std::string text(64, '\0');
    text.resize(static_cast<std::size_t>(receiver_.ReadBuffer(text.data(), 64)));
    order.push_back(text);
    if (text == "outer" || text == "middle") {
      Send(text == "outer" ? "middle" : "inner");
      const std::size_t seen = order.size();
      ProcessEventsUntil([&] { return order.size() > seen; });
      std::string after(64, '\0');
      after.resize(static_cast<std::size_t>(receiver_.ReadBuffer(after.data(), 64)));
      own_after_box.push_back(after);
    }
  };
  Send("outer");
  ASSERT_TRUE(ProcessEventsUntil([&] { return own_after_box.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "middle", "inner"}));
  EXPECT_EQ(own_after_box, (std::vector<std::string>{"middle", "outer"}));
}

TEST_F(UdpReceiver, ReportsAnErrorOfTheHandlerAndKeepsReceiving) {
  BoxRecorder recorder;
  during_event_ = [](std::size_t n) {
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

  EXPECT_TRUE(testing_support::PortIsFree(old_port)) << "the old port is still held";
  Send("to the new port", new_port);
  ASSERT_TRUE(WaitForEvents(1));
  EXPECT_EQ(events_[0].text, "to the new port");
}

TEST_F(UdpReceiver, PortInUseByAnotherSocketIsRefusedAsInUse) {
  // The other program allows sharing (as Qt and many daemons do by default);
  // the receiver must still not share the port with it.
  const testing_support::UdpSocket holder(0, /*share=*/true);
  const int busy = holder.Port();

  EXPECT_EQ(OpenRefusal([&] { receiver_.SetLocalPort(busy); }), (Refusal{busy, TNMUDP::PortProblem::InUse}));
  EXPECT_FALSE(receiver_.IsBound());
}

// The queue between the socket and the handler, fed as the toolkit part
// feeds it, so that a flood of any size is exact and needs no timing.
class QueueOnly : public TNMUDP {
 public:
  QueueOnly() : TNMUDP(nullptr) {}
  using TNMUDP::DeliverPending;
  using TNMUDP::DeliverQueued;
  using TNMUDP::kDeliverySlice;
  using TNMUDP::Queue;
};

// When the toolkit has read what waited on the socket: handled in that same
// turn of the message loop when nothing older waits and no handler runs;
// otherwise in a later turn, and always in the order read.
struct SameTurnCase {
  const char* name;
  bool older_waiting;      // an earlier turn left datagrams for a posted delivery
  bool inside_a_handler;   // read by a nested loop inside a running handler
  std::vector<std::string> handled_at_once;
};

void PrintTo(const SameTurnCase& c, std::ostream* os) { *os << c.name; }

class UdpReceiverSameTurn : public ::testing::TestWithParam<SameTurnCase> {};

TEST_P(UdpReceiverSameTurn, HandlesAtOnceOnlyWhenThatKeepsTheOrderAndNoHandlerRuns) {
  const SameTurnCase& c = GetParam();
  QueueOnly udp;
  std::vector<std::string> handled;
  std::vector<std::string> handled_during_read;
  bool reading = false;
  const auto read_turn = [&](std::vector<std::string> datagrams) {
    reading = true;
    for (std::string& d : datagrams) udp.Queue(std::move(d), "192.0.2.1", 514);
    udp.DeliverQueued();
    reading = false;
  };
  udp.OnDataReceived = [&](int count, const std::string&, int) {
    std::string text(static_cast<std::size_t>(count), '\0');
    text.resize(static_cast<std::size_t>(udp.ReadBuffer(text.data(), count)));
    handled.push_back(text);
    if (text == "opens a box") {
      // The handler's nested loop reads the next datagrams.
      read_turn({"new 1", "new 2"});
      return;
    }
    if (reading) handled_during_read.push_back(text);
  };
  if (c.older_waiting) {
    // A slow handler used up an earlier turn: what it left waits for the
    // posted delivery.
    int left = 0;
    const auto handler = udp.OnDataReceived;
    udp.OnDataReceived = [&](int count, const std::string& ip, int port) {
      handler(count, ip, port);
      if (++left == 1) std::this_thread::sleep_for(QueueOnly::kDeliverySlice);
    };
    read_turn({"old 1", "old 2"});
    ASSERT_EQ(handled, std::vector<std::string>{"old 1"});
    udp.OnDataReceived = handler;
    handled.clear();
    handled_during_read.clear();
  }
  if (c.inside_a_handler) {
    read_turn({"opens a box"});
  } else {
    read_turn({"new 1", "new 2"});
  }
  EXPECT_EQ(handled_during_read, c.handled_at_once);

  ASSERT_TRUE(testing_support::WaitUntil([&] { return handled.size() >= 2 + (c.inside_a_handler ? 1 : 0); }, 5000));
  application::ProcessMessages();
  std::vector<std::string> expected;
  if (c.older_waiting) expected.push_back("old 2");
  if (c.inside_a_handler) expected.push_back("opens a box");
  expected.push_back("new 1");
  expected.push_back("new 2");
  EXPECT_EQ(handled, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, UdpReceiverSameTurn,
    ::testing::Values(SameTurnCase{"NothingWaitsAndNoHandlerRuns", false, false, {"new 1", "new 2"}},
                      SameTurnCase{"OlderDatagramsWait", true, false, {}},
                      SameTurnCase{"ReadInsideARunningHandler", false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct QueueBoundCase {
  const char* name;
  std::size_t datagrams;
  std::size_t bytes_each;
  std::size_t kept;  // the rest is dropped
};

void PrintTo(const QueueBoundCase& c, std::ostream* os) { *os << c.name; }

class UdpReceiverQueue : public ::testing::TestWithParam<QueueBoundCase> {};

// What the queue can hold is handled, each in its own event and in order;
// what comes while it is full is dropped and counted, and reported once when
// the queue has drained. Then there is room again.
TEST_P(UdpReceiverQueue, HoldsUpToItsBoundAndCountsWhatItDrops) {
  const QueueBoundCase& c = GetParam();
  QueueOnly udp;
  std::vector<std::string> received;
  udp.OnDataReceived = [&](int count, const std::string&, int) {
    std::string text(static_cast<std::size_t>(count), '\0');
    text.resize(static_cast<std::size_t>(udp.ReadBuffer(text.data(), count)));
    received.push_back(text);
  };
  std::vector<std::uint64_t> reported;
  udp.OnDatagramsDropped = [&](std::uint64_t dropped) { reported.push_back(dropped); };
  const auto datagram = [&](std::size_t i) {
    std::string bytes = std::to_string(i) + ":";
    bytes.resize(std::max(bytes.size(), c.bytes_each), 'x');
    return bytes;
  };

  for (std::size_t i = 0; i < c.datagrams; ++i) udp.Queue(datagram(i), "192.0.2.1", 514);
  EXPECT_EQ(udp.DroppedDatagrams(), c.datagrams - c.kept);
  EXPECT_TRUE(reported.empty()) << "reported before the message loop delivered";
  while (udp.DeliverPending()) {
  }

  ASSERT_EQ(received.size(), c.kept);
  for (std::size_t i = 0; i < c.kept; ++i) ASSERT_EQ(received[i], datagram(i)) << i;
  if (c.kept == c.datagrams) {
    EXPECT_TRUE(reported.empty());
  } else {
    EXPECT_EQ(reported, std::vector<std::uint64_t>{c.datagrams - c.kept});
  }

  // Drained, the queue takes datagrams again; the count goes on.
  udp.Queue("after the flood", "192.0.2.1", 514);
  while (udp.DeliverPending()) {
  }
  EXPECT_EQ(received.back(), "after the flood");
  EXPECT_EQ(udp.DroppedDatagrams(), c.datagrams - c.kept);
}

constexpr std::size_t kMaxDatagrams = TNMUDP::kMaxPendingDatagrams;
constexpr std::size_t kBytesToFill = TNMUDP::kMaxPendingBytes / TNMUDP::kBufferSize;

INSTANTIATE_TEST_SUITE_P(
    Floods, UdpReceiverQueue,
    ::testing::Values(QueueBoundCase{"SmallDatagramsUpToTheCount", kMaxDatagrams, 60, kMaxDatagrams},
                      QueueBoundCase{"SmallDatagramsPastTheCount", kMaxDatagrams + 1000, 60, kMaxDatagrams},
                      QueueBoundCase{"FullDatagramsUpToTheBytes", kBytesToFill, TNMUDP::kBufferSize, kBytesToFill},
                      QueueBoundCase{"FullDatagramsPastTheBytes", kBytesToFill + 7, TNMUDP::kBufferSize,
                                     kBytesToFill}),
    [](const auto& info) { return std::string(info.param.name); });

// A datagram that a full queue drops is not handled, but seen as it goes,
// with its sender.
TEST(UdpReceiverQueue, ShowsEachDroppedDatagramAsItGoes) {
  QueueOnly udp;
  std::vector<std::string> dropped;
  udp.OnDatagramDropped = [&](std::string_view bytes, const std::string& from_ip) {
    dropped.push_back(std::string(bytes) + " from " + from_ip);
  };
  for (std::size_t i = 0; i < kMaxDatagrams; ++i) udp.Queue("flood", "192.0.2.1", 514);
  EXPECT_TRUE(dropped.empty());
  for (const char* late : {"late 1", "late 2", "late 3"}) udp.Queue(late, "192.0.2.7", 514);
  EXPECT_EQ(udp.DroppedDatagrams(), 3u);
  EXPECT_EQ(dropped, (std::vector<std::string>{"late 1 from 192.0.2.7", "late 2 from 192.0.2.7",
                                               "late 3 from 192.0.2.7"}));
}

// While a flood goes on the count is reported at the first drop and then at
// most once a second; the last count is reported when the queue has drained.
TEST(UdpReceiverQueue, ReportsTheFirstDropAtOnceAndTheLastCountWhenDrained) {
  QueueOnly udp;
  int handled = 0;
  udp.OnDataReceived = [&](int, const std::string&, int) {
    // A slow handler: one datagram fills a turn of the message loop.
    if (++handled <= 2) std::this_thread::sleep_for(2 * QueueOnly::kDeliverySlice);
  };
  std::vector<std::uint64_t> reported;
  udp.OnDatagramsDropped = [&](std::uint64_t dropped) { reported.push_back(dropped); };
  for (std::size_t i = 0; i < kMaxDatagrams + 5; ++i) udp.Queue("first", "192.0.2.1", 514);
  ASSERT_TRUE(udp.DeliverPending());
  EXPECT_EQ(reported, std::vector<std::uint64_t>{5});  // the first drop, at once
  for (int i = 0; i < 10; ++i) udp.Queue("second", "192.0.2.1", 514);
  ASSERT_TRUE(udp.DeliverPending());
  EXPECT_EQ(reported, std::vector<std::uint64_t>{5});  // within the second: not yet
  while (udp.DeliverPending()) {
  }
  EXPECT_EQ(reported, (std::vector<std::uint64_t>{5, 14}));  // drained: the count in all
  EXPECT_EQ(handled, static_cast<int>(kMaxDatagrams + 1));
}

class UdpReceiverRange : public UdpReceiver, public ::testing::WithParamInterface<int> {};

TEST_P(UdpReceiverRange, PortOutOfRangeIsRefusedAndTheOldSocketClosed) {
  EXPECT_EQ(OpenRefusal([&] { receiver_.SetLocalPort(GetParam()); }),
            (Refusal{GetParam(), TNMUDP::PortProblem::OutOfRange}));
  EXPECT_FALSE(receiver_.IsBound());
  EXPECT_EQ(receiver_.LocalPort(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ports, UdpReceiverRange, ::testing::Values(0, -1, 65536, 70000),
                         [](const auto& info) {
                           return info.param < 0 ? "PortMinus" + std::to_string(-info.param)
                                                 : "Port" + std::to_string(info.param);
                         });

}  // namespace
