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
// A datagram that finds nothing waiting and no handler running is handled in
// the same turn of the message loop that read it: a call then reaches its
// handler without a second turn. Otherwise its event follows from the message
// loop (application::Post), after what is being handled now.
//
// Errors that escape the handler are shown by the standard error report; the
// component keeps receiving.
//
// The datagrams read wait in a queue of bounded size until their events are
// raised. A flood faster than the handler fills it; what comes while it is
// full is dropped and counted, and OnDatagramsDropped reports the count.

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

  // Why a port could not be opened. InUseOrDenied is Windows' refusal of
  // access (WSAEACCES), which has two readings there: another program holds
  // the port for itself, or the system denies it (a port the system keeps
  // for itself, security software, a port below 1024 under Wine).
  enum class PortProblem { OutOfRange, InUse, InUseOrDenied, NoPermission, Other };

  // What SetLocalPort throws. The program words the message for its user;
  // what() names the port and the problem in English, for a log.
  class PortError : public std::runtime_error {
   public:
    PortError(int port, PortProblem problem, std::string detail = {});
    int Port() const { return port_; }
    PortProblem Problem() const { return problem_; }
    // The system's own text for Other (CP932); empty for the rest.
    const std::string& Detail() const { return detail_; }

   private:
    int port_;
    PortProblem problem_;
    std::string detail_;
  };

  // Closes the socket held and opens a new one bound to 0.0.0.0:port (1 to
  // 65535). Throws PortError when the port cannot be opened; no socket is
  // held then. The port is taken exclusively: a port that another program
  // holds counts as in use even if that program allows sharing it.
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
  // last count is always reported.
  std::function<void(std::uint64_t dropped)> OnDatagramsDropped;
  static constexpr std::chrono::seconds kDropReportInterval{1};
  // Event: a first look at each datagram dropped, as it is dropped: bytes
  // as received, FromIP. Raised while the queue is full, so it must be
  // quick and must not wait for anything.
  std::function<void(std::string_view bytes, const std::string& from_ip)> OnDatagramDropped;
  std::uint64_t DroppedDatagrams() const { return dropped_; }

  // Copies the datagram just received (at most `size` bytes) and gives its count.
  int ReadBuffer(char* buffer, int size);

  struct Impl;

 protected:
  // What the toolkit hands over, datagram by datagram; a datagram that finds
  // the queue full is dropped and counted. Open to derived classes so that a
  // test can fill the queue exactly, without the timing of a real flood.
  void Queue(std::string bytes, std::string from_ip, int from_port);
  // What the toolkit calls once it has queued every datagram waiting on the
  // socket, from the turn of the message loop that reported the socket
  // readable: handles them now when that keeps their order and no handler
  // is running (a nested loop's datagrams wait for a turn of their own),
  // else posts their delivery. The toolkit's readiness must be reported
  // again in a nested message loop that a handler runs.
  void DeliverQueued();
  // Hands queued datagrams to OnDataReceived for one turn of the message
  // loop; true when some are left for the next turn. Under a flood the
  // queue never empties, and the loop must see to its other events too (an
  // end request, a menu, a repaint).
  bool DeliverPending();
  static constexpr std::chrono::milliseconds kDeliverySlice{50};

 private:
  friend struct Impl;

  // The toolkit's part (udp_receiver_qt.cpp, udp_receiver_win32.cpp): the
  // exclusive bind of a port in range, or PortError; the socket's end.
  void Open(int port);
  void Close();
  void PostDelivery();

  struct Datagram {
    std::string bytes;
    std::string from_ip;
    int from_port = 0;
  };

  // Raises OnDatagramsDropped when there are drops not reported yet, unless
  // the last report is too recent and the queue has not drained.
  void ReportDrops(bool drained);

  int local_port_ = 0;
  std::string current_;
  std::deque<Datagram> pending_;
  std::size_t pending_bytes_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t dropped_reported_ = 0;
  std::chrono::steady_clock::time_point drops_reported_at_;
  bool delivery_posted_ = false;
  int handlers_running_ = 0;  // more than one in nested message loops
  // A posted delivery finds the component through this, and nothing once
  // the component is gone.
  std::shared_ptr<TNMUDP*> self_ = std::make_shared<TNMUDP*>(this);
  std::unique_ptr<Impl> impl_;
};
