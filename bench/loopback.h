#pragma once

// UDP over the loopback address only: the benchmarks never send anywhere else.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bench {

// A UDP port that nobody holds right now (the system's pick, then released).
int FreeUdpPort();

// A socket connected to 127.0.0.1:port.
class LoopbackSender {
 public:
  explicit LoopbackSender(int port);
  ~LoopbackSender();
  LoopbackSender(const LoopbackSender&) = delete;
  LoopbackSender& operator=(const LoopbackSender&) = delete;

  // False when the system refused the datagram (it then never left).
  bool Send(std::string_view bytes);

 private:
  int fd_ = -1;
};

// The line of /proc/net/udp for a socket bound to `port`.
struct UdpSocketState {
  std::uint64_t rx_queue_bytes = 0;  // received, not yet read by the program
  std::uint64_t drops = 0;           // refused for want of buffer space
  std::uint64_t inode = 0;
};
std::optional<UdpSocketState> ReadUdpSocketState(int port);

}  // namespace bench
