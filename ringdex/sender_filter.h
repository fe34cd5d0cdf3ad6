#pragma once

// Which senders' datagrams the logger accepts (key ALLOWFROM): IPv4 addresses
// or address/prefix blocks separated by commas, or "*" for any sender. An
// address part with a leading zero ("010.0.0.1") makes an unreadable entry.
// Missing, empty or nothing but commas and blanks: loopback, private-use, shared (100.64.0.0/10) and
// link-local senders, and every sender on a network this machine is directly
// on, which is where an office's router lives even when the office uses
// public addresses.

#include "platform/local_networks.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

class SenderFilter {
 public:
  using Networks = std::vector<local_networks::Ipv4Network>;
  using NetworkSource = std::function<Networks()>;

  // `local_networks` is asked at once and, when a sender outside the fixed
  // blocks comes, again if the last answer is older than `recheck_after`: a
  // change of the interfaces counts within that time, and a flood costs one
  // question per `recheck_after` at most. Only used when ALLOWFROM is empty.
  explicit SenderFilter(std::string_view allow_from = "",
                        NetworkSource local_networks = local_networks::Read,
                        std::chrono::steady_clock::duration recheck_after = std::chrono::seconds(1));

  bool Accepts(std::string_view dotted_ipv4);

  // The entries of ALLOWFROM that could not be read (blanks trimmed), in
  // order; the readable ones apply all the same.
  const std::vector<std::string>& UnreadableEntries() const { return unreadable_; }

 private:
  bool OnALocalNetwork(std::uint32_t address);

  bool any_ = false;
  bool with_local_networks_ = false;
  Networks blocks_;
  std::vector<std::string> unreadable_;
  NetworkSource source_;
  std::chrono::steady_clock::duration recheck_after_;
  std::chrono::steady_clock::time_point asked_at_;
  Networks local_;
};

}  // namespace calllog
