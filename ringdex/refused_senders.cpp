/*
 * Chooses the notice for a refused datagram by looking the sender up in one of two sets, for calls
 * or for other datagrams. A sender already reported for other datagrams is therefore still
 * reported for its first call.
 */
#include "ringdex/refused_senders.h"

namespace calllog {

RefusedSenders::Notice RefusedSenders::Refused(std::string_view sender, bool is_call) {
  auto& reported = is_call ? reported_call_senders_ : reported_other_senders_;
  if (reported.contains(sender)) return {};
  // The 257th sender of a kind gets the closing line and is not stored; later new ones get an
  // empty notice.
  if (reported.size() >= kMaxSenders) {
    bool& limit_reported = is_call ? call_limit_reported_ : other_limit_reported_;
    if (limit_reported) return {};
    limit_reported = true;
    return {is_call ? "Calls from more refused senders; no more of them are reported in this run"
                    : "Datagrams from more refused senders; no more of them are reported in this run",
            false};
  }
  reported.emplace(sender);
  if (is_call) {
    return {"Call from " + std::string(sender) +
                " not recorded: the sender is not allowed; add it to ALLOWFROM in the [SYSTEM] section of "
                "ringdex.ini",
            true};
  }
  return {"Datagrams from " + std::string(sender) +
              " ignored: the sender is not allowed (ALLOWFROM in the [SYSTEM] section of ringdex.ini)",
          false};
}

}  // namespace calllog
