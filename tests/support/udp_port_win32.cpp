/*
 * Does the work with Winsock, whose sockets are unsigned handles: failure is INVALID_SOCKET, not a
 * negative number. BoundSocket starts Winsock before it opens a socket, so the functions that go
 * through it need no set-up of their own. It throws if no socket can be made and returns
 * INVALID_SOCKET if the bind is refused, which PortIsFree turns into false and FreeUdpPort,
 * SendUdp and UdpSocket into an exception.
 */
#include "support/udp_port.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>
#include <string>

namespace testing_support {
namespace {

// Winsock for the whole test program, started once.
void StartWinsock() {
  // A static local is initialised once even when several threads arrive together. A failed start
  // is remembered too, so later calls throw without trying again.
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("no Winsock");
}

sockaddr_in Address(const char* ip, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  if (inet_pton(AF_INET, ip, &address.sin_addr) != 1) throw std::runtime_error(std::string("no address ") + ip);
  return address;
}

SOCKET BoundSocket(const sockaddr_in& address, bool share) {
  StartWinsock();
  const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) throw std::runtime_error("no UDP socket");
  const BOOL yes = TRUE;
  // Winsock takes option values as const char*, whatever their real type; here it is a BOOL.
  if (share) setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
  if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

int PortOf(SOCKET s) {
  sockaddr_in address{};
  int length = sizeof address;
  // After a bind to port 0 this is the way to learn the real port; sin_port comes in network byte
  // order.
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

void Send(SOCKET s, int port, std::string_view bytes) {
  const sockaddr_in to = Address("127.0.0.1", port);
  const int sent = sendto(s, bytes.data(), static_cast<int>(bytes.size()), 0,
                          reinterpret_cast<const sockaddr*>(&to), sizeof to);
  // A failed sendto gives SOCKET_ERROR, which is -1 and so differs from any length; one comparison
  // covers failure and a short count.
  if (sent != static_cast<int>(bytes.size())) throw std::runtime_error("datagram not sent");
}

}  // namespace

int FreeUdpPort() {
  const SOCKET probe = BoundSocket(Address("0.0.0.0", 0), false);
  if (probe == INVALID_SOCKET) throw std::runtime_error("no free UDP port");
  const int port = PortOf(probe);
  closesocket(probe);
  return port;
}

bool PortIsFree(int port) {
  const SOCKET probe = BoundSocket(Address("0.0.0.0", port), false);
  if (probe == INVALID_SOCKET) return false;
  closesocket(probe);
  return true;
}

void SendUdp(int port, std::string_view bytes, const char* from) {
  const SOCKET s = BoundSocket(Address(from, 0), false);
  if (s == INVALID_SOCKET) throw std::runtime_error(std::string("cannot send from ") + from);
  // Send throws when the datagram does not go out; the socket is closed on that path too before
  // the exception goes on to the caller.
  try {
    Send(s, port, bytes);
  } catch (...) {
    closesocket(s);
    throw;
  }
  closesocket(s);
}

bool OtherLoopbackSendersArrive() {
  const SOCKET receiver = BoundSocket(Address("127.0.0.1", 0), false);
  if (receiver == INVALID_SOCKET) return false;
  bool arrived = false;
  // Winsock wants this timeout as a DWORD of milliseconds, not as a timeval.
  const DWORD wait_ms = 1000;  // a datagram lost on loopback must not hang the test
  setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait_ms), sizeof wait_ms);
  try {
    SendUdp(PortOf(receiver), "probe", "127.0.0.2");
    sockaddr_in from{};
    int length = sizeof from;
    // Winsock fails a receive whose datagram is larger than the buffer; the five bytes of "probe"
    // fit into eight.
    char byte[8];
    arrived = recvfrom(receiver, byte, sizeof byte, 0, reinterpret_cast<sockaddr*>(&from), &length) >= 0 &&
              from.sin_addr.s_addr == Address("127.0.0.2", 0).sin_addr.s_addr;
  } catch (const std::runtime_error&) {
  }
  closesocket(receiver);
  return arrived;
}

// The handle is kept as std::intptr_t, so the class needs no Winsock type. INVALID_SOCKET, all
// bits set, becomes -1 there and turns back into INVALID_SOCKET in the cast below, so the check
// still works.
UdpSocket::UdpSocket(int port, bool share)
    : socket_(static_cast<std::intptr_t>(BoundSocket(Address("0.0.0.0", port), share))) {
  if (static_cast<SOCKET>(socket_) == INVALID_SOCKET) throw std::runtime_error("cannot bind UDP port " + std::to_string(port));
  port_ = PortOf(static_cast<SOCKET>(socket_));
}

UdpSocket::~UdpSocket() { closesocket(static_cast<SOCKET>(socket_)); }

void UdpSocket::SendTo(int port, std::string_view bytes) const { Send(static_cast<SOCKET>(socket_), port, bytes); }

}  // namespace testing_support
