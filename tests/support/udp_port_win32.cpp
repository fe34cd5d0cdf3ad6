#include "support/udp_port.h"

#include <winsock2.h>

#include <stdexcept>

namespace testing_support {

int FreeUdpPort() {
  // Winsock for the whole test program, started once.
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("no Winsock");
  const SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (probe == INVALID_SOCKET) throw std::runtime_error("no UDP socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  int length = sizeof address;
  const bool found = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  closesocket(probe);
  if (!found) throw std::runtime_error("no free UDP port");
  return ntohs(address.sin_port);
}

}  // namespace testing_support
