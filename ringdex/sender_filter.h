#pragma once

// Which senders' datagrams the logger accepts (key ALLOWFROM): IPv4 addresses
// or address/prefix blocks separated by commas, or "*" for any sender. Empty:
// loopback, private-use and link-local senders, where an office router lives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

class SenderFilter {
 public:
  // Entries that cannot be read are ignored.
  explicit SenderFilter(std::string_view allow_from = "");

  bool Accepts(std::string_view dotted_ipv4) const;

 private:
  struct Block {
    std::uint32_t address;
    std::uint32_t mask;
  };
  bool any_ = false;
  std::vector<Block> blocks_;
};

}  // namespace calllog
