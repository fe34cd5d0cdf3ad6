/*
 * Supports UDP benchmarks on one machine: it picks a port, sends datagrams to it and reads the
 * kernel's counters for the socket bound there. The parts share only the port number, so a
 * receiver must bind the port before ReadUdpSocketState can find a line for it. Setup failures
 * throw, while a failed send or an absent line comes back as a return value.
 */
#include "loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bench {
namespace {

sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

int FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  // All addresses, as the logger binds, so the port is free there too.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t length = sizeof address;
  // The port is still zero here, which makes bind choose a free one; getsockname then writes that
  // choice back into address.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("no free UDP port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

LoopbackSender::LoopbackSender(int port) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket failed");
  const sockaddr_in address = LoopbackAddress(port);
  // Connecting a UDP socket sends nothing; it only fixes the peer, so success does not show that
  // anyone is listening. The destructor won't run if this constructor throws, hence the explicit
  // close.
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    throw std::runtime_error("cannot connect to 127.0.0.1");
  }
}

LoopbackSender::~LoopbackSender() { ::close(fd_); }

bool LoopbackSender::Send(std::string_view bytes) {
  return ::send(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
}

std::optional<UdpSocketState> ReadUdpSocketState(int port) {
  std::ifstream table("/proc/net/udp");
  std::string line;
  std::getline(table, line);  // column names
  while (std::getline(table, line)) {
    // sl local rem st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode, ref,
        pointer, drops;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
        inode >> ref >> pointer >> drops;
    const std::size_t colon = local.find(':');
    if (colon == std::string::npos) continue;
    // The port is hexadecimal: "0100007F:1F90" yields 1F90, which is 8080. The address is ignored,
    // so the first line with this port wins.
    if (std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
    UdpSocketState result;
    const std::size_t queue_colon = queues.find(':');
    // The part after the colon is the receive queue, also in hexadecimal, whereas inode and drops
    // are decimal.
    result.rx_queue_bytes = std::stoull(queues.substr(queue_colon + 1), nullptr, 16);
    result.inode = std::stoull(inode);
    result.drops = drops.empty() ? 0 : std::stoull(drops);
    return result;
  }
  // An unreadable table ends here too, just like an unbound port.
  return std::nullopt;
}

}  // namespace bench
