#pragma once

// The UDP receiving component: binds an IPv4 socket on all local addresses and
// raises OnDataReceived once per datagram on the user-interface thread, from
// the message loop (on Windows each datagram arrives as a window message).
//
// A datagram longer than kBufferSize bytes is cut to its first kBufferSize
// bytes (the rest is discarded by the system), and still raises its event:
// the router's call message sits at the start of its text, so the cut keeps
// what matters, where dropping the datagram would lose the call.
//
// A handler that opens a modal box runs a nested message loop, and later
// datagrams are then handled inside it, one event each, in the order they
// came. ReadBuffer always gives the datagram of the event being handled, also
// after a nested event has run.
//
// Errors that escape the handler are shown by the standard error report; the
// component keeps receiving.
//
// The datagrams read wait in a queue of bounded size until their events are
// raised. A flood faster than the handler fills it; what comes while it is
// full is dropped and counted, and OnDatagramsDropped tells the count.

#include "platform/forms/component.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class TNMUDP : public TComponent {
 public:
  static constexpr int kBufferSize = 2048;

  explicit TNMUDP(TComponent* owner);
  ~TNMUDP() override;

  // Closes the socket held and opens a new one bound to 0.0.0.0:port.
  // Throws std::runtime_error with a CP932 Japanese message naming the port and
  // the reason when the port cannot be opened (PortError); no socket is held then.
  // The port is taken exclusively: a port that another program holds counts as
  // in use even if that program allows sharing it.
  void SetLocalPort(int port);
  int LocalPort() const { return local_port_; }  // the port last asked for, opened or not
  bool IsBound() const;

  // Event: NumberBytes, FromIP (dotted decimal), Port.
  std::function<void(int, const std::string&, int)> OnDataReceived;

  // The queue holds at most this many datagrams, and this many of their
  // bytes: a few seconds of the heaviest router log, a fraction of a second
  // of a hostile flood, and never more memory than that.
  static constexpr std::size_t kMaxPendingDatagrams = 4096;
  static constexpr std::size_t kMaxPendingBytes = std::size_t{4} << 20;

  // Event: datagrams were dropped because the queue was full; gives how
  // many since the component was made. Raised from the message loop: at
  // once for the first drop, then at most once per kDropReportInterval
  // while the queue stays full, and once more when it has drained, so the
  // last count is always told.
  std::function<void(std::uint64_t dropped)> OnDatagramsDropped;
  static constexpr std::chrono::seconds kDropReportInterval{1};
  std::uint64_t DroppedDatagrams() const { return dropped_; }

  // Copies the datagram just received (at most `size` bytes) and gives its count.
  int ReadBuffer(char* buffer, int size);

  // Why a port could not be opened, and the message the user reads.
  enum class PortProblem { OutOfRange, InUse, NoPermission, Other };
  // "UDPポート <port> を開けません: <reason>" or "UDPポート <port> は範囲外です
  // (1～65535)"; `detail` is the system's own text for Other.
  static std::runtime_error PortError(int port, PortProblem problem, std::string_view detail = {});

  struct Impl;

 protected:
  // What the toolkit part hands over: one datagram, then the delivery of
  // what is queued (the toolkit calls DeliverPending from the message loop).
  // A datagram that finds the queue full is dropped and counted.
  void Queue(std::string bytes, std::string from_ip, int from_port);
  // Hands queued datagrams to OnDataReceived for one turn of the message
  // loop; true when some are left for the next turn. Under a flood the
  // queue never empties, and the loop must see to its other events too (an
  // end request, a menu, a repaint).
  bool DeliverPending();
  static constexpr std::chrono::milliseconds kDeliverySlice{50};
  friend struct Impl;

 private:
  struct Datagram {
    std::string bytes;
    std::string from_ip;
    int from_port = 0;
  };

  // Raises OnDatagramsDropped when there are drops not told yet, unless
  // the last telling is too recent and the queue has not drained.
  void TellDrops(bool drained);

  int local_port_ = 0;
  std::string current_;
  std::deque<Datagram> pending_;
  std::size_t pending_bytes_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t dropped_told_ = 0;
  std::chrono::steady_clock::time_point drops_told_at_;
  std::unique_ptr<Impl> impl_;
};
