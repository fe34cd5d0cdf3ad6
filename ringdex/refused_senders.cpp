/*
 * Picks the notice for a refused datagram by looking the sender up in one of two separate sets,
 * calls or other datagrams, and remembering it there.
 */
#include "ringdex/refused_senders.h"

namespace calllog {

RefusedSenders::Notice RefusedSenders::Refused(std::string_view sender, bool is_call) {
  auto& told = is_call ? told_call_ : told_other_;
  if (told.contains(sender)) return {};
  // With 256 senders stored, the 257th new one gets the limit notice and later new ones an empty
  // one; none is stored, so the set stops growing.
  if (told.size() >= kMaxSenders) {
    bool& told_limit = is_call ? told_call_limit_ : told_other_limit_;
    if (told_limit) return {};
    told_limit = true;
    return {is_call ? "Calls from more refused senders; no more of them are reported in this run"
                    : "Datagrams from more refused senders; no more of them are reported in this run",
            false};
  }
  told.emplace(sender);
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
