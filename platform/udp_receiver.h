#pragma once

// The UDP receiving component: binds an IPv4 socket on all local addresses and
// raises OnDataReceived once per datagram on the user-interface thread.
//
// A datagram longer than kBufferSize bytes is cut to its first kBufferSize
// bytes (the rest is discarded by the system), and still raises its event:
// the router's call message sits at the start of its text, so the cut keeps
// what matters, where dropping the datagram would lose the call.
//
// The event is raised from a posted call, not from inside the socket's
// readiness signal: a handler that opens a modal box runs a nested event loop,
// and later datagrams are then handled inside it, one event each, in the order
// they came. ReadBuffer always gives the datagram of the event being handled,
// also after a nested event has run.
//
// Errors that escape the handler are shown by the standard error report; the
// component keeps receiving.

#include <QObject>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class QUdpSocket;

class TNMUDP : public QObject {
  Q_OBJECT
 public:
  static constexpr int kBufferSize = 2048;

  explicit TNMUDP(QObject* parent = nullptr);
  ~TNMUDP() override;

  // Closes the socket held and opens a new one bound to 0.0.0.0:port.
  // Throws std::runtime_error with a CP932 Japanese message naming the port and
  // the reason when the port cannot be opened; no socket is held then.
  // The port is taken exclusively: a port that another program holds counts as
  // in use even if that program allows sharing it.
  void SetLocalPort(int port);
  int LocalPort() const { return local_port_; }  // the port last asked for, opened or not
  bool IsBound() const;

  // Event: NumberBytes, FromIP (dotted decimal), Port.
  std::function<void(int, const std::string&, int)> OnDataReceived;

  // Copies the datagram just received (at most `size` bytes) and gives its count.
  int ReadBuffer(char* buffer, int size);

 private:
  struct Datagram {
    std::string bytes;
    std::string from_ip;
    int from_port = 0;
  };

  void ReadPending();
  void DeliverPending();

  std::unique_ptr<QUdpSocket> socket_;
  int local_port_ = 0;
  std::string current_;
  std::deque<Datagram> pending_;
  bool delivery_posted_ = false;
};
