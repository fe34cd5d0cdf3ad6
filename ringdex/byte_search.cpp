#include "ringdex/byte_search.h"

#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace calllog {
namespace {

#if defined(__SSE2__)
// The searches below are in the 128-bit instructions every x86-64 processor
// has. Code elsewhere in the process (the toolkit's libraries, on some
// processors) can leave the upper halves of the 256-bit registers in use,
// and then each of those instructions waits to merge them: in the running
// logger on an AMD Zen 5 the phone book search took three times as long as
// in a program of its own. Clearing them first, where the processor has
// them, costs one instruction.
__attribute__((target("avx"))) void ClearUpperRegisterHalves() { _mm256_zeroupper(); }

void BeginVectorSearch() {
  static const bool has_upper_halves = __builtin_cpu_supports("avx");
  if (has_upper_halves) ClearUpperRegisterHalves();
}
#endif

bool IsTextModeByteAt(const char* s, std::size_t n, std::size_t i) {
  return s[i] == '\x1A' || (s[i] == '\r' && (i + 1 == n || s[i + 1] != '\n'));
}

#if defined(__SSE2__)
// The text-mode bytes among the 16 bytes at `s`, whose next byte `s[16]` may
// be read too, as a bit mask.
unsigned TextModeMask(const char* s) {
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 1));
  const __m128i lone_cr =
      _mm_andnot_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(here, _mm_set1_epi8('\r')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(lone_cr, _mm_cmpeq_epi8(here, _mm_set1_epi8('\x1A')))));
}

// The needle's first, middle and last bytes, as the block test compares them.
struct NeedleProbe {
  explicit NeedleProbe(std::string_view needle)
      : middle(needle.size() / 2),
        last_offset(needle.size() - 1),
        first(_mm_set1_epi8(needle[0])),
        mid(_mm_set1_epi8(needle[middle])),
        last(_mm_set1_epi8(needle[last_offset])) {}

  // The starting positions among the 16 at `s` where the three bytes fit,
  // as a bit mask; each load must stay inside the text.
  unsigned Candidates(const char* s) const {
    const __m128i at_first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i at_mid = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + middle));
    const __m128i at_last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + last_offset));
    const __m128i fits = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(at_first, first), _mm_cmpeq_epi8(at_mid, mid)),
                                       _mm_cmpeq_epi8(at_last, last));
    return static_cast<unsigned>(_mm_movemask_epi8(fits));
  }

  std::size_t middle;
  std::size_t last_offset;
  __m128i first, mid, last;
};
#endif

#if defined(__SSE2__)
// FindBytesOrTextModeByte's blocks 32 starting positions at a time, where the
// processor has 256-bit integer instructions: the needle's three bytes and
// the text-mode bytes of each block, from `i` on. Sets `i` to where the
// blocks ended; a result when a block ends the search. The compiler clears
// the registers' upper halves on return.
__attribute__((target("avx2"))) std::optional<RawTextFind> NeedleOrTextModeBlocks32(std::string_view text,
                                                                                   std::string_view needle,
                                                                                   std::size_t& i) {
  using Kind = RawTextFind::Kind;
  const char* s = text.data();
  const std::size_t k = needle.size();
  const std::size_t middle = k / 2;
  const std::size_t last_start = text.size() - k;
  const __m256i first = _mm256_set1_epi8(needle[0]);
  const __m256i mid = _mm256_set1_epi8(needle[middle]);
  const __m256i last = _mm256_set1_epi8(needle[k - 1]);
  // Every load stays inside the text: the needle's last byte's ends at
  // i + 31 + k - 1 < n, the next byte's at i + 32 < n, since k is at least 3.
  for (; i + 32 <= last_start + 1; i += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 1));
    const __m256i at_mid = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + middle));
    const __m256i at_last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + k - 1));
    unsigned fits = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(here, first), _mm256_cmpeq_epi8(at_mid, mid)),
                         _mm256_cmpeq_epi8(at_last, last))));
    const __m256i lone_cr = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, _mm256_set1_epi8('\n')),
                                                _mm256_cmpeq_epi8(here, _mm256_set1_epi8('\r')));
    const unsigned stops = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_or_si256(lone_cr, _mm256_cmpeq_epi8(here, _mm256_set1_epi8('\x1A')))));
    // Only a needle that begins before the first text-mode byte counts.
    if (stops != 0) fits &= (1u << __builtin_ctz(stops)) - 1;
    while (fits != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(fits));
      if (std::memcmp(s + at + 1, needle.data() + 1, k - 2) == 0) return RawTextFind{Kind::kNeedle, at};
      fits &= fits - 1;
    }
    if (stops != 0) return RawTextFind{Kind::kTextModeByte, i + static_cast<std::size_t>(__builtin_ctz(stops))};
  }
  return std::nullopt;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

std::size_t FindBytes(std::string_view text, std::string_view needle) {
  const std::size_t k = needle.size();
  const std::size_t n = text.size();
  if (k == 0) return 0;
  if (k > n) return std::string_view::npos;
  if (k < 3) return text.find(needle);
  const char* s = text.data();
  const char* p = needle.data();
  const std::size_t last_start = n - k;  // the last position where the needle fits
  std::size_t i = 0;
#if defined(__SSE2__)
  BeginVectorSearch();
  const NeedleProbe probe(needle);
  // Blocks of 16 starting positions whose every load stays inside the text.
  for (; i + 16 <= last_start + 1; i += 16) {
    unsigned mask = probe.Candidates(s + i);
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(s + at + 1, p + 1, k - 2) == 0) return at;
      mask &= mask - 1;
    }
  }
#endif
  for (; i <= last_start; ++i) {
    if (s[i] == p[0] && s[i + k - 1] == p[k - 1] && std::memcmp(s + i + 1, p + 1, k - 2) == 0) return i;
  }
  return std::string_view::npos;
}

std::size_t FindTextModeByte(std::string_view text) {
  const char* s = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  BeginVectorSearch();
  for (; i + 17 <= n; i += 16) {
    if (const unsigned mask = TextModeMask(s + i)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    if (IsTextModeByteAt(s, n, i)) return i;
  }
  return std::string_view::npos;
}

RawTextFind FindBytesOrTextModeByte(std::string_view text, std::string_view needle) {
  using Kind = RawTextFind::Kind;
  const std::size_t k = needle.size();
  const std::size_t n = text.size();
  if (k < 3) {
    // Too short for the three-byte test: two passes, the second up to the first.
    const std::size_t stop = FindTextModeByte(text);
    const std::size_t hit = FindBytes(text.substr(0, stop), needle);
    if (hit != std::string_view::npos && hit < stop) return {Kind::kNeedle, hit};
    if (stop != std::string_view::npos) return {Kind::kTextModeByte, stop};
    return {};
  }
  const char* s = text.data();
  const char* p = needle.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  if (k <= n) {
    BeginVectorSearch();
    if (HasAvx2()) {
      if (const std::optional<RawTextFind> end = NeedleOrTextModeBlocks32(text, needle, i)) return *end;
    }
    const std::size_t last_start = n - k;
    const NeedleProbe probe(needle);
    // As FindBytes; every load stays inside the text, the one at i + 1 too,
    // since the needle is at least 3 bytes long.
    for (; i + 16 <= last_start + 1; i += 16) {
      unsigned mask = probe.Candidates(s + i);
      const unsigned stops = TextModeMask(s + i);
      // Only a needle that begins before the first text-mode byte counts.
      if (stops != 0) mask &= (1u << __builtin_ctz(stops)) - 1;
      while (mask != 0) {
        const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
        if (std::memcmp(s + at + 1, p + 1, k - 2) == 0) return {Kind::kNeedle, at};
        mask &= mask - 1;
      }
      if (stops != 0) return {Kind::kTextModeByte, i + static_cast<std::size_t>(__builtin_ctz(stops))};
    }
  }
#endif
  for (; i < n; ++i) {
    if (IsTextModeByteAt(s, n, i)) return {Kind::kTextModeByte, i};
    if (i + k <= n && s[i] == p[0] && std::memcmp(s + i + 1, p + 1, k - 1) == 0) return {Kind::kNeedle, i};
  }
  return {};
}

}  // namespace calllog
