#include "platform/cp932.h"

// What every platform shares: the byte rules of code page 932. The
// conversions live in cp932_posix.cpp (iconv) and cp932_win32.cpp (the
// system's own code page 932).

namespace cp932 {

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string_view CutAtCharBoundary(std::string_view bytes, std::size_t max_bytes) {
  if (bytes.size() <= max_bytes) return bytes;
  std::size_t i = 0;
  while (i < max_bytes) {
    std::size_t width = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + width > max_bytes) break;
    i += width;
  }
  return bytes.substr(0, i);
}

}  // namespace cp932
