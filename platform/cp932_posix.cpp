#include "platform/cp932.h"
#include "platform/utf8_sequence.h"

// The conversions on POSIX systems: glibc's iconv, whose CP932 is the
// Windows code page with the NEC and IBM extensions.

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <stdexcept>

namespace cp932 {
namespace {

// One iconv conversion: returns false at the first input it cannot convert
// unless `on_invalid` says how to go on (skip `n` bytes, append a stand-in).
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert CP932");
  }
  ~Converter() { iconv_close(cd); }
};

std::mutex& ConverterMutex() {
  static std::mutex m;
  return m;
}

Converter& ToUtf8Converter() {
  static Converter c("UTF-8", "CP932");
  return c;
}

Converter& FromUtf8Converter() {
  static Converter c("CP932", "UTF-8");
  return c;
}

// Converts `in`, calling `invalid(rest)` at every spot the converter refuses;
// it returns how many input bytes to skip and appends its stand-in, or returns
// 0 to give up.
template <typename OnInvalid>
bool Convert(Converter& c, std::string_view in, std::string& out, OnInvalid invalid) {
  std::lock_guard lock(ConverterMutex());
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    std::size_t rc = iconv(c.cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (rc != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    std::size_t skip = invalid(std::string_view(src, src_left), out);
    if (skip == 0) return false;
    src += skip;
    src_left -= skip;
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  Convert(ToUtf8Converter(), bytes, out, [](std::string_view rest, std::string& o) -> std::size_t {
    o += "\xEF\xBF\xBD";  // U+FFFD
    // A lead byte followed by a byte that cannot trail it: replace only the
    // lead byte, so the following byte is read again on its own.
    (void)rest;
    return 1;
  });
  return out;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::string out;
  if (!Convert(FromUtf8Converter(), utf8, out, [](std::string_view, std::string&) { return std::size_t{0}; }))
    return std::nullopt;
  return out;
}

std::string FromUtf8Lossy(std::string_view utf8) {
  std::string out;
  Convert(FromUtf8Converter(), utf8, out, [](std::string_view rest, std::string& o) {
    o += '?';
    std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(rest.front()));
    return n <= rest.size() ? n : rest.size();
  });
  return out;
}

std::filesystem::path ToPath(std::string_view bytes) {
  return std::filesystem::path(ToUtf8(bytes));
}

std::string FromPath(const std::filesystem::path& path) {
  return FromUtf8Lossy(path.string());
}

}  // namespace cp932
