// ALLOWFROM and the senders it lets in, against a plain reading of its
// rules: entries between commas, blanks around them ignored; "*" lets
// everyone in; an address or address/prefix of four decimal parts of 0 to
// 255 without leading zeros and a prefix of 0 to 32 lets in its block; any
// other entry is unreadable and named; no entry at all means the default
// networks (here without any of this machine's own).
//
// Input: the ALLOWFROM text, a line feed, then senders as four bytes each;
// each sender is also given as text taken from the input's last line.

#include "fuzz_support.h"
#include "ringdex/sender_filter.h"

#include <optional>
#include <string>
#include <vector>

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t found = text.find(at);
    parts.push_back(text.substr(0, found));
    if (found == std::string_view::npos) return parts;
    text.remove_prefix(found + 1);
  }
}

std::optional<unsigned> Number(std::string_view digits, std::size_t max_digits, unsigned max) {
  if (digits.empty() || digits.size() > max_digits) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> Address(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text, '.');
  if (parts.size() != 4) return std::nullopt;
  std::uint32_t address = 0;
  for (const std::string_view part : parts) {
    if (part.size() > 1 && part.front() == '0') return std::nullopt;
    const auto value = Number(part, 3, 255);
    if (!value) return std::nullopt;
    address = address << 8 | *value;
  }
  return address;
}

struct Block {
  std::uint32_t address;
  unsigned length;
  bool Holds(std::uint32_t a) const { return length == 0 || (a >> (32 - length)) == (address >> (32 - length)); }
};

struct PlainFilter {
  bool any = false;
  std::vector<Block> blocks;
  std::vector<std::string> unreadable;
};

PlainFilter Plain(std::string_view allow_from) {
  PlainFilter filter;
  bool any_entry = false;
  for (const std::string_view raw : Split(allow_from, ',')) {
    const std::string_view entry = Trim(raw);
    if (entry.empty()) continue;
    any_entry = true;
    if (entry == "*") {
      filter.any = true;
      continue;
    }
    const std::vector<std::string_view> halves = Split(entry, '/');
    const auto address = Address(halves[0]);
    const auto length = halves.size() == 1 ? std::optional<unsigned>(32)
                        : halves.size() == 2 ? Number(halves[1], 2, 32)
                                             : std::nullopt;
    if (address && length) {
      filter.blocks.push_back({*address, *length});
    } else {
      filter.unreadable.emplace_back(entry);
    }
  }
  if (!any_entry) {
    filter.blocks = {{0x7F000000, 8}, {0x0A000000, 8}, {0xAC100000, 12},
                     {0xC0A80000, 16}, {0x64400000, 10}, {0xA9FE0000, 16}};
  }
  return filter;
}

bool PlainAccepts(const PlainFilter& filter, std::string_view sender) {
  const auto address = Address(sender);
  if (!address) return false;
  if (filter.any) return true;
  for (const Block& block : filter.blocks) {
    if (block.Holds(*address)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string_view allow_from = input.Field('\n');
  const std::string_view senders = input.Rest();

  calllog::SenderFilter filter(allow_from, [] { return calllog::SenderFilter::Networks{}; });
  const PlainFilter plain = Plain(allow_from);
  if (filter.UnreadableEntries() != plain.unreadable) fuzz::Differs("other entries named unreadable");

  std::vector<std::string> tried;
  for (std::size_t i = 0; i + 4 <= senders.size() && tried.size() < 64; i += 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(senders.data() + i);
    tried.push_back(std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
                    std::to_string(b[3]));
  }
  tried.emplace_back(senders.substr(senders.rfind('\n') == std::string_view::npos ? 0 : senders.rfind('\n') + 1));
  for (const std::string& sender : tried) {
    if (filter.Accepts(sender) != PlainAccepts(plain, sender)) fuzz::Differs("a sender accepted against the rules");
  }
  return 0;
}
