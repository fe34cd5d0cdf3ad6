#include "ringdex/sender_filter.h"

#include <optional>

namespace calllog {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// A decimal number of 1 to `max_digits` digits, nothing else.
std::optional<unsigned> ParseDecimal(std::string_view text, std::size_t max_digits) {
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// Exactly four decimal parts of 0 to 255 joined by dots. A part with a
// leading zero ("010") is refused: other tools read it as octal (8), and
// reading it as ten would let in another network than the one meant.
std::optional<std::uint32_t> ParseDottedQuad(std::string_view text) {
  std::uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = text.find('.');
    const bool last = part == 3;
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    const std::string_view digits = text.substr(0, dot);
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    const std::optional<unsigned> value = ParseDecimal(digits, 3);
    if (!value || *value > 255) return std::nullopt;
    address = (address << 8) | *value;
    if (!last) text.remove_prefix(dot + 1);
  }
  return address;
}

std::uint32_t MaskOfLength(unsigned length) {
  return length == 0 ? 0 : ~std::uint32_t{0} << (32 - length);
}

// "a.b.c.d" or "a.b.c.d/n".
std::optional<local_networks::Ipv4Network> ParseBlock(std::string_view entry) {
  const std::size_t slash = entry.find('/');
  const std::optional<std::uint32_t> address = ParseDottedQuad(entry.substr(0, slash));
  std::optional<unsigned> length = 32;
  if (slash != std::string_view::npos) length = ParseDecimal(entry.substr(slash + 1), 2);
  if (!address || !length || *length > 32) return std::nullopt;
  const std::uint32_t mask = MaskOfLength(*length);
  return local_networks::Ipv4Network{*address & mask, mask};
}

bool InAny(const SenderFilter::Networks& networks, std::uint32_t address) {
  for (const local_networks::Ipv4Network& network : networks) {
    if ((address & network.mask) == network.address) return true;
  }
  return false;
}

// Where an office router's address is found when nothing is set: loopback,
// private use, shared address space (carrier-grade NAT) and link-local.
constexpr std::string_view kDefaultBlocks[] = {
    "127.0.0.0/8", "10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "100.64.0.0/10", "169.254.0.0/16",
};

}  // namespace

SenderFilter::SenderFilter(std::string_view allow_from, NetworkSource local_networks,
                           std::chrono::steady_clock::duration recheck_after)
    : source_(std::move(local_networks)), recheck_after_(recheck_after) {
  std::string_view rest = Trimmed(allow_from);
  // Commas and blanks alone name no sender, like a blank value: the defaults,
  // not a filter that refuses every datagram without a word.
  if (rest.find_first_not_of(",\t ") == std::string_view::npos) {
    for (std::string_view block : kDefaultBlocks) blocks_.push_back(*ParseBlock(block));
    with_local_networks_ = true;
    asked_at_ = std::chrono::steady_clock::now();
    if (source_) local_ = source_();
    return;
  }
  // A text whose entries all fail to read accepts nobody: the defaults are
  // wider than what was asked for.
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view entry = Trimmed(rest.substr(0, comma));
    if (entry == "*") {
      any_ = true;
    } else if (const auto block = ParseBlock(entry)) {
      blocks_.push_back(*block);
    } else if (!entry.empty()) {
      unreadable_.emplace_back(entry);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
}

bool SenderFilter::OnALocalNetwork(std::uint32_t address) {
  const auto now = std::chrono::steady_clock::now();
  if (source_ && now - asked_at_ >= recheck_after_) {
    asked_at_ = now;
    local_ = source_();
  }
  for (const local_networks::Ipv4Network& network : local_) {
    // An interface without a real netmask would let the whole world in.
    if (network.mask != 0 && (address & network.mask) == network.address) return true;
  }
  return false;
}

bool SenderFilter::Accepts(std::string_view dotted_ipv4) {
  const std::optional<std::uint32_t> address = ParseDottedQuad(dotted_ipv4);
  if (!address) return false;
  if (any_ || InAny(blocks_, *address)) return true;
  return with_local_networks_ && OnALocalNetwork(*address);
}

}  // namespace calllog
