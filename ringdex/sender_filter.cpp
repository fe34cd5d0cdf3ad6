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

// Exactly four decimal parts of 0 to 255 joined by dots.
std::optional<std::uint32_t> ParseDottedQuad(std::string_view text) {
  std::uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = text.find('.');
    const bool last = part == 3;
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    const std::optional<unsigned> value = ParseDecimal(text.substr(0, dot), 3);
    if (!value || *value > 255) return std::nullopt;
    address = (address << 8) | *value;
    if (!last) text.remove_prefix(dot + 1);
  }
  return address;
}

std::uint32_t MaskOfLength(unsigned length) {
  return length == 0 ? 0 : ~std::uint32_t{0} << (32 - length);
}

// The blocks that an office router's address is found in when nothing is set:
// loopback, private use and link-local.
constexpr std::string_view kDefaultBlocks = "127.0.0.0/8,10.0.0.0/8,172.16.0.0/12,192.168.0.0/16,169.254.0.0/16";

}  // namespace

SenderFilter::SenderFilter(std::string_view allow_from) {
  std::string_view rest = Trimmed(allow_from);
  if (rest.empty()) rest = kDefaultBlocks;
  // A text whose entries all fail to read accepts nobody: the defaults are
  // wider than what was asked for.
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view entry = Trimmed(rest.substr(0, comma));
    if (entry == "*") {
      any_ = true;
    } else {
      const std::size_t slash = entry.find('/');
      const std::optional<std::uint32_t> address = ParseDottedQuad(entry.substr(0, slash));
      std::optional<unsigned> length = 32;
      if (slash != std::string_view::npos) length = ParseDecimal(entry.substr(slash + 1), 2);
      if (address && length && *length <= 32) {
        const std::uint32_t mask = MaskOfLength(*length);
        blocks_.push_back({*address & mask, mask});
      }
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
}

bool SenderFilter::Accepts(std::string_view dotted_ipv4) const {
  const std::optional<std::uint32_t> address = ParseDottedQuad(dotted_ipv4);
  if (!address) return false;
  if (any_) return true;
  for (const Block& block : blocks_) {
    if ((*address & block.mask) == block.address) return true;
  }
  return false;
}

}  // namespace calllog
