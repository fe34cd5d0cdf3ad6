/*
 * Builds the test helpers on IPv4 datagram sockets, all of them opened by BoundSocket. It throws
 * when no socket can be made but returns -1 when the bind is refused, so that each caller decides
 * what a taken address means: PortIsFree answers false, FreeUdpPort, SendUdp and UdpSocket throw.
 * Port 0 lets the system choose, and PortOf then asks which port it chose.
 */
#include "support/udp_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace testing_support {
namespace {

sockaddr_in Address(const char* ip, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // inet_pton reads numeric addresses only and gives 0 for other text, so a host name throws here.
  if (::inet_pton(AF_INET, ip, &address.sin_addr) != 1) throw std::runtime_error(std::string("no address ") + ip);
  return address;
}

int BoundSocket(const sockaddr_in& address, bool share) {
  // SOCK_CLOEXEC keeps a program started by a test from inheriting the socket and holding the port
  // after the test has closed it.
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) throw std::runtime_error("no UDP socket");
  const int yes = 1;
  // The option has to be set before bind, which is where the system decides whether the port may
  // be shared.
  if (share) ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

int PortOf(int s) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

void Send(int s, int port, std::string_view bytes) {
  const sockaddr_in to = Address("127.0.0.1", port);
  const ssize_t sent =
      ::sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (sent != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("datagram not sent");
}

}  // namespace

int FreeUdpPort() {
  const int probe = BoundSocket(Address("0.0.0.0", 0), false);
  if (probe < 0) throw std::runtime_error("no free UDP port");
  // The port must be read while the probe is open; once it is closed, the number is free for
  // others to take.
  const int port = PortOf(probe);
  ::close(probe);
  return port;
}

bool PortIsFree(int port) {
  const int probe = BoundSocket(Address("0.0.0.0", port), false);
  if (probe < 0) return false;
  ::close(probe);
  return true;
}

void SendUdp(int port, std::string_view bytes, const char* from) {
  const int s = BoundSocket(Address(from, 0), false);
  if (s < 0) throw std::runtime_error(std::string("cannot send from ") + from);
  try {
    Send(s, port, bytes);
  } catch (...) {
    ::close(s);
    throw;
  }
  ::close(s);
}

bool OtherLoopbackSendersArrive() {
  const int receiver = BoundSocket(Address("127.0.0.1", 0), false);
  if (receiver < 0) return false;
  bool arrived = false;
  const timeval wait{1, 0};  // a datagram lost on loopback must not hang the test
  ::setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  try {
    // The datagram waits in the receiver's buffer, so one thread can send first and receive
    // afterwards.
    SendUdp(PortOf(receiver), "probe", "127.0.0.2");
    sockaddr_in from{};
    socklen_t length = sizeof from;
    char byte[8];
    // After the timeout recvfrom gives -1, and the sender's address, still zero, is not looked at.
    // Both addresses are in network byte order and compare directly.
    arrived = ::recvfrom(receiver, byte, sizeof byte, 0, reinterpret_cast<sockaddr*>(&from), &length) >= 0 &&
              from.sin_addr.s_addr == Address("127.0.0.2", 0).sin_addr.s_addr;
  } catch (const std::runtime_error&) {
  }
  ::close(receiver);
  return arrived;
}

UdpSocket::UdpSocket(int port, bool share) : socket_(BoundSocket(Address("0.0.0.0", port), share)) {
  // When this throws, the destructor does not run, and nothing is left open: BoundSocket has
  // already closed the refused socket.
  if (socket_ < 0) throw std::runtime_error("cannot bind UDP port " + std::to_string(port));
  port_ = PortOf(static_cast<int>(socket_));
}

UdpSocket::~UdpSocket() { ::close(static_cast<int>(socket_)); }

void UdpSocket::SendTo(int port, std::string_view bytes) const { Send(static_cast<int>(socket_), port, bytes); }

}  // namespace testing_support
