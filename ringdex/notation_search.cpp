#include "ringdex/notation_search.h"

#include "ringdex/number_notation.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace calllog {
namespace {

bool HasAvx2() {
#if defined(__SSE2__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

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
// The block test takes a superset of the candidates, for fewer instructions:
// a byte 0x81 or 0x82 after any byte up to '9' (white space, digits and
// ASCII punctuation). IsCandidate, in look_at below, then decides exactly.

// Bytes of `v` in [low, low + count), as a compare mask: a signed compare
// after moving the range to the bottom.
__m128i InRange(__m128i v, char low, char count) {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i moved = _mm_xor_si128(_mm_sub_epi8(v, _mm_set1_epi8(low)), flip);
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(count ^ 0x80)));
}

// The possible candidates among the 16 bytes at p + i, whose byte before
// (p[i - 1]) may be read, as a bit mask.
unsigned CandidateMask(const unsigned char* p, std::size_t i) {
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
  // '(' and ')' are 0x28 and 0x29: one compare with the lowest bit set.
  const __m128i ascii = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('-')), _mm_cmpeq_epi8(here, _mm_set1_epi8('+'))),
      _mm_cmpeq_epi8(_mm_or_si128(here, _mm_set1_epi8(1)), _mm_set1_epi8(')')));
  const __m128i lead = InRange(here, static_cast<char>(0x81), 2);
  // A byte up to '9': the unsigned minimum with '9' is the byte itself.
  const __m128i after = _mm_cmpeq_epi8(_mm_min_epu8(before, _mm_set1_epi8('9')), before);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(ascii, _mm_and_si128(lead, after))));
}

// The same 32 bytes at a time, where the processor has 256-bit integer
// instructions. The compiler clears the registers' upper halves on return.
__attribute__((target("avx2"))) unsigned CandidateMask32(const unsigned char* p, std::size_t i) {
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
  const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i - 1));
  const __m256i ascii = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpeq_epi8(here, _mm256_set1_epi8('-')), _mm256_cmpeq_epi8(here, _mm256_set1_epi8('+'))),
      _mm256_cmpeq_epi8(_mm256_or_si256(here, _mm256_set1_epi8(1)), _mm256_set1_epi8(')')));
  // 0x81 or 0x82: byte - 0x81 is 0 or 1, its own unsigned minimum with 1.
  const __m256i moved = _mm256_sub_epi8(here, _mm256_set1_epi8(static_cast<char>(0x81)));
  const __m256i lead = _mm256_cmpeq_epi8(_mm256_min_epu8(moved, _mm256_set1_epi8(1)), moved);
  const __m256i after = _mm256_cmpeq_epi8(_mm256_min_epu8(before, _mm256_set1_epi8('9')), before);
  return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(ascii, _mm256_and_si256(lead, after))));
}

// 64 bytes: two blocks of 32, one test for both.
__attribute__((target("avx2"))) std::uint64_t CandidateMask64(const unsigned char* p, std::size_t i) {
  return CandidateMask32(p, i) | (std::uint64_t{CandidateMask32(p, i + 32)} << 32);
}

// Scans [from, n) for possible candidates with `mask_at` (blocks of `width`
// bytes), handing each to `look`; what `look` finds ends the scan. Returns
// where the blocks ended.
template <std::size_t width, class Mask, class Look>
std::size_t ScanBlocks(const unsigned char* p, std::size_t from, std::size_t n, Mask mask_at, Look& look,
                       std::optional<NotationWord>& found) {
  std::size_t i = from;
  for (; i + width <= n; i += width) {
    auto mask = mask_at(p, i);
    while (mask != 0) {
      const std::size_t c = i + static_cast<std::size_t>(__builtin_ctzll(mask));
      if ((found = look(c))) return i;
      mask &= mask - 1;
    }
  }
  return i;
}
#endif

// Reads the words that hold candidates, in the order they come, each once.
class WordReader {
 public:
  WordReader(std::string_view text, std::string_view number)
      : text_(text), number_(number), p_(reinterpret_cast<const unsigned char*>(text.data())) {}

  // The word that holds the candidate at `c`, when it begins with the
  // number, unless `c` is no candidate or its word was read already.
  std::optional<NotationWord> Look(std::size_t c) {
    if (!IsCandidate(p_, c)) return std::nullopt;
    if (read_any_ && c < read_until_) return std::nullopt;
    std::size_t start = c;
    // Back to the word's start; the word read last ends in white space at
    // read_until_, so the walk stops there at the latest.
    while (start > read_until_ && !IsWhiteSpace(p_[start - 1])) --start;
    const std::optional<std::size_t> end = NotationEnd(text_.substr(start), number_);
    if (end) return NotationWord{start, start + *end};
    // The rest of this word cannot open a notation: skip to its end.
    std::size_t word_end = c + 1;
    while (word_end < text_.size() && !IsWhiteSpace(p_[word_end])) ++word_end;
    read_until_ = word_end;
    read_any_ = true;
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::string_view number_;
  const unsigned char* p_;
  std::size_t read_until_ = 0;  // candidates below this lie in a word already read
  bool read_any_ = false;
};

}  // namespace

std::optional<NotationWord> FindNotationWord(std::string_view text, std::string_view number) {
  if (number.empty()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  WordReader reader(text, number);
  const auto look_at = [&reader](std::size_t c) { return reader.Look(c); };
  std::size_t i = 0;
#if defined(__SSE2__)
  if (n >= 17) {
    // The first block's byte before is not in the text: byte 0 alone first.
    if (auto word = look_at(0)) return word;
    std::optional<NotationWord> found;
    i = 1;
    if (HasAvx2()) {
      i = ScanBlocks<64>(p, i, n, CandidateMask64, look_at, found);
      if (found) return found;
      i = ScanBlocks<32>(p, i, n, CandidateMask32, look_at, found);
      if (found) return found;
    }
    i = ScanBlocks<16>(p, i, n, CandidateMask, look_at, found);
    if (found) return found;
  }
#endif
  for (; i < n; ++i) {
    if (auto word = look_at(i)) return word;
  }
  return std::nullopt;
}

LookupFind FindForLookup(std::string_view text, std::string_view number) {
  LookupFind found;
  found.exact = FindBytesOrTextModeByte(text, number);
  // The second pass runs only when the first found nothing.
  if (found.exact.kind == RawTextFind::Kind::kNothing) found.notation = FindNotationWord(text, number);
  return found;
}

}  // namespace calllog
