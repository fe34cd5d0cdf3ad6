/*
 * Counts datagrams, keeps the latest in a ring, and turns what was seen into display text and
 * setup hints. Record fills the slot at next_ and raises the totals; KeptCount and Kept work out
 * from those two which slots hold data and in what order, so both must advance with each datagram.
 * Hints draws on the totals, the listening state and the start time, not on the ring.
 */
#include "ringdex/reception_monitor.h"

#include "platform/cp932.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace calllog {
namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// A byte that may follow a lead byte in CP932.
bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

void AppendHex(std::string& text, unsigned char byte) {
  // Four characters such as "<0A>" and the terminating null fit in the eight bytes.
  char hex[8];
  std::snprintf(hex, sizeof hex, "<%02X>", byte);
  text += hex;
}

template <std::size_t N>
std::uint8_t CopyInto(std::array<char, N>& into, std::string_view bytes) {
  // Longer input is cut to N bytes and no terminator is added, so readers need the returned count.
  // It fits a uint8_t for the arrays used here, of 100 and 46 bytes; an array above 255 would need
  // a wider type.
  const std::size_t count = std::min(bytes.size(), N);
  std::memcpy(into.data(), bytes.data(), count);
  return static_cast<std::uint8_t>(count);
}

}  // namespace

void ReceptionMonitor::Record(Reception outcome, std::string_view bytes, std::string_view from,
                              const std::tm& time) {
  Datagram& slot = ring_[next_];
  next_ = (next_ + 1) % kKeptDatagrams;
  slot.time = time;
  slot.outcome = outcome;
  slot.size = CopyInto(slot.bytes, bytes);
  slot.from_size = CopyInto(slot.from, from);

  ++counts_.received;
  switch (outcome) {
    case Reception::kCall:
      ++counts_.calls;
      break;
    case Reception::kNoPhrase:
      ++counts_.no_phrase;
      break;
    case Reception::kDropped:
      ++counts_.dropped;
      break;
    case Reception::kRefused:
      ++counts_.refused;
      // A new sender only: a flood from one sender allocates nothing.
      if (std::find(refused_senders_.begin(), refused_senders_.end(), from) == refused_senders_.end()) {
        // The ninth distinct sender only sets the flag, which keeps the list searched above at
        // eight entries.
        if (refused_senders_.size() < kNamedSenders) {
          refused_senders_.emplace_back(from);
        } else {
          more_refused_senders_ = true;
        }
      }
      break;
  }
}

std::size_t ReceptionMonitor::KeptCount() const {
  return static_cast<std::size_t>(std::min<std::uint64_t>(counts_.received, kKeptDatagrams));
}

const ReceptionMonitor::Datagram& ReceptionMonitor::Kept(std::size_t newest_first) const {
  // next_ is one past the newest slot. With next_ at 3, index 0 gives (3 + 50 - 1 - 0) % 50 = 2
  // and index 3 gives 49, the slot before the wrap. Adding kKeptDatagrams first keeps the unsigned
  // subtraction from going below zero.
  return ring_[(next_ + kKeptDatagrams - 1 - newest_first % kKeptDatagrams) % kKeptDatagrams];
}

void ReceptionMonitor::SetListening(int port, std::string_view problem) {
  port_ = port;
  problem_ = problem;
}

std::string ShownText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsControl(byte)) {
      AppendHex(text, byte);
    } else if (cp932::IsLeadByte(byte)) {
      // A lead byte without its second byte (cut at the end, or not CP932).
      if (i + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
        text += bytes[i];
        // Takes the trail byte along with its lead byte, so the loop does not judge it again as a
        // character of its own.
        text += bytes[++i];
      } else {
        AppendHex(text, byte);
      }
    } else {
      text += bytes[i];
    }
  }
  return text;
}

std::string_view ReceptionText(Reception outcome) {
  switch (outcome) {
    case Reception::kCall:
      return texts::kMonitorCall;
    case Reception::kNoPhrase:
      return texts::kMonitorNoPhrase;
    case Reception::kRefused:
      return texts::kMonitorRefused;
    case Reception::kDropped:
      return texts::kMonitorDropped;
  }
  return {};
}

std::vector<std::string> Hints(const ReceptionMonitor& monitor, std::time_t now,
                               std::string_view detect_text) {
  const ReceptionMonitor::Counts& counts = monitor.Totals();
  const std::string port = std::to_string(monitor.Port());
  if (!monitor.Listening()) {
    return {std::string(texts::kHintPortClosed), std::string(texts::kHintPortClosedWhatToDo)};
  }
  if (counts.received == 0) {
    if (now - monitor.Started() < kQuietSeconds) return {std::string(texts::kHintWaiting)};
    return {
        std::string(texts::kHintNothingReceived), std::string(texts::kHintSyslogHost),
        std::string(texts::kHintFirewallOpen) + ' ' + port + ' ' + std::string(texts::kHintFirewallClose)};
  }
  if (counts.calls > 0) return {};
  // No call has come at this point, so the sums are equal only when no_phrase is zero: 3 refused
  // and 2 dropped of 5 received give this hint, while one accepted datagram without the phrase
  // leads to the next.
  if (counts.refused > 0 && counts.refused + counts.dropped == counts.received) {
    return {std::string(texts::kHintAllRefused), std::string(texts::kHintAllowFrom)};
  }
  if (counts.no_phrase > 0) {
    return {std::string(texts::kHintNoPhraseOpen) + std::string(detect_text) +
                std::string(texts::kHintNoPhraseClose),
            std::string(texts::kHintDetectPhrase)};
  }
  // Reached when every datagram received was dropped.
  return {};
}

}  // namespace calllog
