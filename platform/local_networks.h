#pragma once

// The IPv4 networks this machine is directly on: one for each address of its
// network interfaces that are up, with that address's netmask.

#include <cstdint>
#include <vector>

namespace local_networks {

// Host byte order: 192.168.1.0/24 is {0xC0A80100, 0xFFFFFF00}.
struct Ipv4Network {
  std::uint32_t address;  // already masked
  std::uint32_t mask;
  bool operator==(const Ipv4Network&) const = default;
};

// Empty when the system gives none.
std::vector<Ipv4Network> Read();

}  // namespace local_networks
