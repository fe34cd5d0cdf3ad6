#pragma once

// What is reported about datagrams from senders that ALLOWFROM refuses: a
// refused call is never lost without a word. Each sender is reported once
// per run: on standard error for its first datagram, and once more (with the
// user shown it too) for its first call. Hostile datagrams with ever new
// sender addresses stop being reported after kMaxSenders senders of calls,
// and as many of other datagrams, so that a flood of other datagrams cannot
// silence the calls.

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
    bool show_user = false;  // the sender's first refused call
  };

  Notice Refused(std::string_view sender, bool is_call);

 private:
  std::set<std::string, std::less<>> reported_call_senders_;
  std::set<std::string, std::less<>> reported_other_senders_;
  bool call_limit_reported_ = false;
  bool other_limit_reported_ = false;
};

}  // namespace calllog
