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

#include "platform/forms/component.h"

#include <chrono>
#include <cstddef>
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

  // Why a port could not be opened.
  enum class PortProblem { OutOfRange, InUse, NoPermission, Other };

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

  // Copies the datagram just received (at most `size` bytes) and gives its count.
  int ReadBuffer(char* buffer, int size);

  struct Impl;

 private:
  friend struct Impl;

  // The toolkit's part (udp_receiver_qt.cpp, udp_receiver_win32.cpp): the
  // exclusive bind of a port in range, or PortError; the socket's end.
  void Open(int port);
  void Close();

  // What the toolkit hands over, datagram by datagram; the delivery follows
  // from the message loop (application::Post).
  void Queue(std::string bytes, std::string from_ip, int from_port);
  void PostDelivery();
  // Hands queued datagrams to OnDataReceived for one turn of the message
  // loop; true when some are left for the next turn. Under a flood the
  // queue never empties, and the loop must see to its other events too (an
  // end request, a menu, a repaint).
  bool DeliverPending();
  static constexpr std::chrono::milliseconds kDeliverySlice{50};

  struct Datagram {
    std::string bytes;
    std::string from_ip;
    int from_port = 0;
  };

  int local_port_ = 0;
  std::string current_;
  std::deque<Datagram> pending_;
  bool delivery_posted_ = false;
  // A posted delivery finds the component through this, and nothing once
  // the component is gone.
  std::shared_ptr<TNMUDP*> self_ = std::make_shared<TNMUDP*>(this);
  std::unique_ptr<Impl> impl_;
};
