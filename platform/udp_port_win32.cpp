// The receiving socket on Windows: bound by the program itself, exclusively.

#include "platform/udp_port.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace udp_port {

Opened Open(int port) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return {-1, WSAGetLastError()};
  // Exclusively, so that a syslog service already on the port is reported
  // instead of silently sharing it (and taking the datagrams).
  BOOL exclusive = TRUE;
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<u_short>(port));
  if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR) {
    const int error = WSAGetLastError();
    closesocket(s);
    return {-1, error};
  }
  return {static_cast<std::intptr_t>(s), 0};
}

// No port needs a right of its own on Windows: the helper's part is the
// program's own bind.
std::optional<Opened> OpenThrough(const std::filesystem::path&, int port) { return Open(port); }

void Close(std::intptr_t socket) {
  if (socket != -1) closesocket(static_cast<SOCKET>(socket));
}

}  // namespace udp_port
