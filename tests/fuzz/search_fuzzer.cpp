// The phone book's substring search against the plainest search there is,
// with the text placed against a page that may not be read on either side:
// a wrong position or a load outside the text is a finding.
//
// Input: one byte that picks the needle, then the text. The needle is a
// piece of the text (found), the same piece with one byte changed (a near
// miss), or the input's last bytes (anything).

#include "fuzz_support.h"
#include "ringdex/byte_search.h"
#include "support/guarded_memory.h"

#include <cstring>
#include <string>

namespace {

std::size_t PlainFind(std::string_view text, std::string_view needle) {
  if (needle.empty()) return 0;
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    if (std::memcmp(text.data() + i, needle.data(), needle.size()) == 0) return i;
  }
  return std::string_view::npos;
}

constexpr std::size_t kMaxText = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testing_support::GuardedMemory memory(kMaxText);
  fuzz::Input input(data, size);
  const std::uint8_t pick = input.Byte();
  const std::uint8_t length = input.Byte();
  const std::string_view text = input.Rest().substr(0, kMaxText);

  std::string needle;
  const std::size_t at = text.empty() ? 0 : (static_cast<std::size_t>(pick) * 131 + length) % text.size();
  switch (pick % 3) {
    case 0:
      needle = std::string(text.substr(at, length % 40));
      break;
    case 1:
      needle = std::string(text.substr(at, length % 40));
      if (!needle.empty()) needle[pick % needle.size()] ^= static_cast<char>(1 + pick / 3 % 255);
      break;
    default:
      needle = std::string(text.substr(text.size() - std::min<std::size_t>(text.size(), length % 40)));
      break;
  }

  const std::size_t expected = PlainFind(text, needle);
  for (const std::string_view placed : {memory.AtEnd(text), memory.AtStart(text)}) {
    if (calllog::FindBytes(placed, needle) != expected) {
      fuzz::Differs("FindBytes gives another position than the plain search");
    }
  }
  return 0;
}
