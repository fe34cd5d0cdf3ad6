#pragma once

// UDP ports and datagrams for tests that talk to a receiver or a program over
// loopback, with the system's plain sockets.

#include <cstdint>
#include <string_view>

namespace testing_support {

// A UDP port that nobody holds at this moment (any address).
int FreeUdpPort();

// Whether a socket can take `port` on all addresses without sharing it.
bool PortIsFree(int port);

// Sends one datagram to `port` on 127.0.0.1 from the loopback address `from`
// (another 127.x.y.z address stands for another sender).
void SendUdp(int port, std::string_view bytes, const char* from = "127.0.0.1");

// Whether a datagram sent from 127.0.0.2 arrives as from 127.0.0.2. Wine
// sends every datagram on loopback from 127.0.0.1, whatever the socket was
// bound to (it receives the true sender all the same).
bool OtherLoopbackSendersArrive();

// A socket of the test bound to a port on all addresses (a free one when
// `port` is 0): it holds the port, as a syslog daemon holds 514, and sends
// datagrams from it. `share`: other sockets may take the port too, as many
// daemons allow. Throws std::runtime_error when the port cannot be bound.
class UdpSocket {
 public:
  explicit UdpSocket(int port = 0, bool share = false);
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  int Port() const { return port_; }
  // Sends one datagram to `port` on 127.0.0.1.
  void SendTo(int port, std::string_view bytes) const;

 private:
  std::intptr_t socket_;
  int port_ = 0;
};

}  // namespace testing_support
