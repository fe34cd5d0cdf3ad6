// The toolkit-free part of the UDP component: the queue of received
// datagrams, their delivery one event each, and the port's error messages.

#include "platform/forms/udp_receiver.h"

#include "platform/forms/error_report.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

// "UDPポート "
constexpr std::string_view kPortOpen = "UDP\x83\x7C\x81[\x83g ";
// " を開けません: "
constexpr std::string_view kCannotOpen = " \x82\xF0\x8A" "J\x82\xAF\x82\xDC\x82\xB9\x82\xF1: ";
// "他のプログラムが使用中です"
constexpr std::string_view kInUse =
    "\x91\xBC\x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xAA\x8Eg\x97p\x92\x86\x82\xC5\x82\xB7";
// "権限がありません (1024 未満のポートには特権が必要です)"
constexpr std::string_view kNoPermission =
    "\x8C\xA0\x8C\xC0\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 (1024 "
    "\x96\xA2\x96\x9E\x82\xCC\x83\x7C\x81[\x83g\x82\xC9\x82\xCD\x93\xC1\x8C\xA0\x82\xAA\x95K\x97v\x82\xC5\x82\xB7)";
// " は範囲外です (1～65535)"
constexpr std::string_view kOutOfRange = " \x82\xCD\x94\xCD\x88\xCD\x8A" "O\x82\xC5\x82\xB7 (1\x81\x60" "65535)";

}  // namespace

std::runtime_error TNMUDP::PortError(int port, PortProblem problem, std::string_view detail) {
  std::string text(kPortOpen);
  text += std::to_string(port);
  switch (problem) {
    case PortProblem::OutOfRange:
      text += kOutOfRange;
      return std::runtime_error(text);
    case PortProblem::InUse: detail = kInUse; break;
    case PortProblem::NoPermission: detail = kNoPermission; break;
    case PortProblem::Other: break;
  }
  text += kCannotOpen;
  text += detail;
  return std::runtime_error(text);
}

int TNMUDP::ReadBuffer(char* buffer, int size) {
  const int count = std::min(static_cast<int>(current_.size()), std::max(size, 0));
  if (count > 0) std::memcpy(buffer, current_.data(), static_cast<std::size_t>(count));
  return count;
}

void TNMUDP::Queue(std::string bytes, std::string from_ip, int from_port) {
  if (pending_.size() >= kMaxPendingDatagrams || bytes.size() > kMaxPendingBytes - pending_bytes_) {
    ++dropped_;
    return;
  }
  pending_bytes_ += bytes.size();
  pending_.push_back(Datagram{std::move(bytes), std::move(from_ip), from_port});
}

void TNMUDP::TellDrops(bool drained) {
  if (dropped_ == dropped_told_ || !OnDatagramsDropped) return;
  const auto now = std::chrono::steady_clock::now();
  if (!drained && dropped_told_ > 0 && now - drops_told_at_ < kDropReportInterval) return;
  dropped_told_ = dropped_;
  drops_told_at_ = now;
  const std::uint64_t dropped = dropped_;
  error_report::Guard([&] { OnDatagramsDropped(dropped); });
}

bool TNMUDP::DeliverPending() {
  const auto until = std::chrono::steady_clock::now() + kDeliverySlice;
  while (!pending_.empty()) {
    if (std::chrono::steady_clock::now() >= until) {
      TellDrops(false);
      return true;
    }
    Datagram datagram = std::move(pending_.front());
    pending_.pop_front();
    pending_bytes_ -= datagram.bytes.size();
    // A nested event may replace the current datagram; the outer handler gets
    // its own back when the nested one is done.
    std::string outer = std::exchange(current_, std::move(datagram.bytes));
    if (OnDataReceived) {
      error_report::Guard([&] {
        OnDataReceived(static_cast<int>(current_.size()), datagram.from_ip, datagram.from_port);
      });
    }
    current_ = std::move(outer);
  }
  TellDrops(true);
  return false;
}
