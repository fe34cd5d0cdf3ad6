// The sender filter on the interfaces of this machine (Windows): the networks
// the system reports are the ones the filter lets in.

#include "platform/local_networks.h"
#include "ringdex/sender_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace std::chrono_literals;

std::string Dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Windows offers no private network of a test's own, so the networks the
// adapters report are taken as they are: each is masked, and an address
// inside each one is let in by a filter with ALLOWFROM empty.
TEST(SenderFilterLocalNetworks, LetInAnAddressOfEveryNetworkTheAdaptersReport) {
  const auto networks = local_networks::Read();
  calllog::SenderFilter filter("", local_networks::Read, 0s);
  for (const local_networks::Ipv4Network& network : networks) {
    EXPECT_EQ(network.address & network.mask, network.address);
    const std::uint32_t inside = network.address | (~network.mask & 1u);
    EXPECT_TRUE(filter.Accepts(Dotted(inside))) << Dotted(inside);
  }
}

}  // namespace
