#include "ringdex/byte_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calllog {

std::size_t FindBytes(std::string_view text, std::string_view needle) {
  const std::size_t k = needle.size();
  const std::size_t n = text.size();
  if (k == 0) return 0;
  if (k > n) return std::string_view::npos;
  if (k < 3) return text.find(needle);
  const char* s = text.data();
  const char* p = needle.data();
  const std::size_t middle = k / 2;
  const std::size_t last_start = n - k;  // the last position where the needle fits
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(p[0]);
  const __m128i mid = _mm_set1_epi8(p[middle]);
  const __m128i last = _mm_set1_epi8(p[k - 1]);
  // Blocks of 16 starting positions whose every load stays inside the text.
  for (; i + 16 <= last_start + 1; i += 16) {
    const __m128i at_first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i at_mid = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + middle));
    const __m128i at_last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k - 1));
    const __m128i fits = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(at_first, first), _mm_cmpeq_epi8(at_mid, mid)),
                                       _mm_cmpeq_epi8(at_last, last));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(fits));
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

}  // namespace calllog
