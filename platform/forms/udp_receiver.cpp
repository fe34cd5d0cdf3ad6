// The toolkit-free part of the UDP component: the port's range, the queue of
// received datagrams and their delivery one event each from the message loop.

#include "platform/forms/udp_receiver.h"

#include "platform/forms/application.h"
#include "platform/forms/error_report.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

std::string ProblemText(int port, TNMUDP::PortProblem problem, const std::string& detail) {
  std::string text = "UDP port " + std::to_string(port);
  switch (problem) {
    case TNMUDP::PortProblem::OutOfRange: return text + " is out of range (1-65535)";
    case TNMUDP::PortProblem::InUse: return text + " cannot be opened: another program uses it";
    case TNMUDP::PortProblem::InUseOrDenied:
      return text + " cannot be opened: another program uses it, or access was denied";
    case TNMUDP::PortProblem::NoPermission: return text + " cannot be opened: no permission";
    case TNMUDP::PortProblem::Other: break;
  }
  return text + " cannot be opened: " + detail;
}

}  // namespace

TNMUDP::PortError::PortError(int port, PortProblem problem, std::string detail)
    : std::runtime_error(ProblemText(port, problem, detail)),
      port_(port),
      problem_(problem),
      detail_(std::move(detail)) {}

void TNMUDP::SetLocalPort(int port) {
  Close();
  local_port_ = port;
  if (port < 1 || port > 65535) throw PortError(port, PortProblem::OutOfRange);
  Open(port);
}

int TNMUDP::ReadBuffer(char* buffer, int size) {
  const int count = std::min(static_cast<int>(current_.size()), std::max(size, 0));
  if (count > 0) std::memcpy(buffer, current_.data(), static_cast<std::size_t>(count));
  return count;
}

void TNMUDP::Queue(std::string bytes, std::string from_ip, int from_port) {
  if (pending_.size() >= kMaxPendingDatagrams || bytes.size() > kMaxPendingBytes - pending_bytes_) {
    ++dropped_;
    if (OnDatagramDropped) error_report::Guard([&] { OnDatagramDropped(bytes, from_ip); });
    return;
  }
  pending_bytes_ += bytes.size();
  pending_.push_back(Datagram{std::move(bytes), std::move(from_ip), from_port});
}

void TNMUDP::DeliverQueued() {
  if (delivery_posted_) return;  // older datagrams wait for it: theirs is the next turn
  // Read by a nested loop inside a handler (a modal box): the datagrams get
  // a posted turn of that loop, so that the toolkit's readiness is never
  // entered again from within itself.
  if (handlers_running_ > 0) {
    if (!pending_.empty()) PostDelivery();
    return;
  }
  // What is left after a turn waits for the loop's other events.
  if (DeliverPending()) PostDelivery();
}

void TNMUDP::PostDelivery() {
  delivery_posted_ = true;
  application::Post([alive = std::weak_ptr<TNMUDP*>(self_)] {
    const std::shared_ptr<TNMUDP*> self = alive.lock();
    if (!self) return;
    TNMUDP& udp = **self;
    udp.delivery_posted_ = false;
    // What is left after a turn waits for the loop's other events.
    if (udp.DeliverPending()) udp.PostDelivery();
  });
}

void TNMUDP::ReportDrops(bool drained) {
  if (dropped_ == dropped_reported_ || !OnDatagramsDropped) return;
  const auto now = std::chrono::steady_clock::now();
  if (!drained && dropped_reported_ > 0 && now - drops_reported_at_ < kDropReportInterval) return;
  dropped_reported_ = dropped_;
  drops_reported_at_ = now;
  const std::uint64_t dropped = dropped_;
  error_report::Guard([&] { OnDatagramsDropped(dropped); });
}

bool TNMUDP::DeliverPending() {
  const auto until = std::chrono::steady_clock::now() + kDeliverySlice;
  while (!pending_.empty()) {
    if (std::chrono::steady_clock::now() >= until) {
      ReportDrops(false);
      return true;
    }
    Datagram datagram = std::move(pending_.front());
    pending_.pop_front();
    pending_bytes_ -= datagram.bytes.size();
    // A nested event may replace the current datagram; the outer handler gets
    // its own back when the nested one is done.
    std::string outer = std::exchange(current_, std::move(datagram.bytes));
    if (OnDataReceived) {
      ++handlers_running_;
      error_report::Guard([&] {
        OnDataReceived(static_cast<int>(current_.size()), datagram.from_ip, datagram.from_port);
      });
      --handlers_running_;
    }
    current_ = std::move(outer);
  }
  ReportDrops(true);
  return false;
}
