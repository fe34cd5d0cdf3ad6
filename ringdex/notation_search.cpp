#include "ringdex/notation_search.h"

#include "ringdex/number_notation.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calllog {
namespace {

bool IsWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Whether a notation could open or continue at `i` (see the header).
bool IsCandidate(const unsigned char* p, std::size_t i) {
  const unsigned char c = p[i];
  if (c == '-' || c == '(' || c == ')' || c == '+') return true;
  if (c != 0x81 && c != 0x82) return false;
  return i == 0 || IsDigit(p[i - 1]) || IsWhiteSpace(p[i - 1]);
}

#if defined(__SSE2__)
// Bytes of `v` in [low, low + count), as a compare mask: a signed compare
// after moving the range to the bottom.
__m128i InRange(__m128i v, char low, char count) {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i moved = _mm_xor_si128(_mm_sub_epi8(v, _mm_set1_epi8(low)), flip);
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(count ^ 0x80)));
}

// The candidates among the 16 bytes at p + i, whose byte before (p[i - 1])
// may be read, as a bit mask.
unsigned CandidateMask(const unsigned char* p, std::size_t i) {
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
  const __m128i ascii = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('-')), _mm_cmpeq_epi8(here, _mm_set1_epi8('+'))),
      InRange(here, '(', 2));
  const __m128i lead = InRange(here, static_cast<char>(0x81), 2);
  const __m128i after = _mm_or_si128(_mm_or_si128(InRange(before, '0', 10), InRange(before, '\t', 5)),
                                     _mm_cmpeq_epi8(before, _mm_set1_epi8(' ')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(ascii, _mm_and_si128(lead, after))));
}
#endif

}  // namespace

std::optional<NotationWord> FindNotationWord(std::string_view text, std::string_view number) {
  if (number.empty()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // Candidates below this lie in a word already read.
  std::size_t read_until = 0;
  bool read_any = false;

  // The word that holds the candidate at `c`, unless it was read already.
  const auto look_at = [&](std::size_t c) -> std::optional<NotationWord> {
    if (read_any && c < read_until) return std::nullopt;
    std::size_t start = c;
    // Back to the word's start; the word read last ends in white space at
    // read_until, so the walk stops there at the latest.
    while (start > read_until && !IsWhiteSpace(p[start - 1])) --start;
    const std::optional<std::size_t> end = NotationEnd(text.substr(start), number);
    if (end) return NotationWord{start, start + *end};
    // The rest of this word cannot open a notation: skip to its end.
    std::size_t word_end = c + 1;
    while (word_end < n && !IsWhiteSpace(p[word_end])) ++word_end;
    read_until = word_end;
    read_any = true;
    return std::nullopt;
  };

  std::size_t i = 0;
#if defined(__SSE2__)
  if (n >= 17) {
    // The first block's byte before is not in the text: byte 0 alone first.
    if (IsCandidate(p, 0)) {
      if (auto word = look_at(0)) return word;
    }
    for (i = 1; i + 16 <= n; i += 16) {
      unsigned mask = CandidateMask(p, i);
      while (mask != 0) {
        const std::size_t c = i + static_cast<std::size_t>(__builtin_ctz(mask));
        if (auto word = look_at(c)) return word;
        mask &= mask - 1;
      }
    }
  }
#endif
  for (; i < n; ++i) {
    if (IsCandidate(p, i)) {
      if (auto word = look_at(i)) return word;
    }
  }
  return std::nullopt;
}

}  // namespace calllog
