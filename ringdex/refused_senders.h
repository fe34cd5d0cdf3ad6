#pragma once

// What is told about datagrams from senders that ALLOWFROM refuses: a refused
// call is never lost without a word. Each sender is told once per run: on
// standard error for its first datagram, and once more (with the user told
// too) for its first call. Hostile datagrams with ever new sender addresses
// stop being told after kMaxSenders senders of calls, and as many of other
// datagrams, so that a flood of other datagrams cannot silence the calls.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace calllog {

class RefusedSenders {
 public:
  static constexpr std::size_t kMaxSenders = 256;

  struct Notice {
    std::string error_line;  // for standard error, without line end; empty: nothing
    bool tell_user = false;  // the sender's first refused call
  };

  Notice Refused(std::string_view sender, bool is_call);

 private:
  std::set<std::string, std::less<>> told_call_;
  std::set<std::string, std::less<>> told_other_;
  bool told_call_limit_ = false;
  bool told_other_limit_ = false;
};

}  // namespace calllog
