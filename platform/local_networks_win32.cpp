/*
 * Asks Windows for its adapters, then turns each IPv4 unicast address of those that are up into a
 * masked network, listed once. The mask is built from the prefix length.
 */
#include "platform/local_networks.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <algorithm>
#include <vector>

namespace local_networks {

std::vector<Ipv4Network> Read() {
  std::vector<Ipv4Network> networks;
  // The list's size is known only by asking; an adapter may come between the
  // two calls, so ask again while the buffer is too small.
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 4 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    // A call that finds the buffer too small writes the needed size into size, which the next pass
    // allocates.
    buffer.resize(size);
    result = ::GetAdaptersAddresses(
        AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER, nullptr,
        reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  // Also taken when the fourth attempt still found the buffer too small.
  if (result != NO_ERROR) return networks;
  // The entries and the addresses they point to lie inside buffer, which must stay unchanged
  // during the walk.
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
       adapter = adapter->Next) {
    if (adapter->OperStatus != IfOperStatusUp) continue;
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
         unicast = unicast->Next) {
      const sockaddr* socket_address = unicast->Address.lpSockaddr;
      if (socket_address == nullptr || socket_address->sa_family != AF_INET) continue;
      const std::uint32_t address =
          ntohl(reinterpret_cast<const sockaddr_in*>(socket_address)->sin_addr.s_addr);
      // The cap keeps 32 - prefix from wrapping below zero in unsigned arithmetic.
      const unsigned prefix = std::min<unsigned>(unicast->OnLinkPrefixLength, 32);
      // Prefix 24 shifts by 8 and gives 0xFFFFFF00; prefix 0 is set apart because shifting a
      // 32-bit value by 32 is undefined.
      const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
      const Ipv4Network network{address & mask, mask};
      if (std::find(networks.begin(), networks.end(), network) == networks.end()) {
        networks.push_back(network);
      }
    }
  }
  return networks;
}

}  // namespace local_networks
