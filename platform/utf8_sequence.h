#pragma once

// Inside the codec: how many bytes the UTF-8 sequence starting with `lead`
// takes, 1 for a byte that starts none, so that a lossy conversion replaces
// one character (or one stray byte) at a time.

#include <cstddef>

namespace cp932 {

inline std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace cp932
