#include "platform/cp932.h"
#include "platform/utf8_sequence.h"
#include "platform/cp932_wide.h"

// The conversions on Windows: the system's own code page 932. It gives the
// same results as glibc's iconv on Linux for every character of the code
// page, which the shared table test checks on both.

#include <windows.h>

#include <array>
#include <utility>

namespace cp932 {
namespace {

constexpr UINT kCodePage = 932;
constexpr wchar_t kReplacement = 0xFFFD;

// Single bytes that are no character of CP932, although Windows maps them
// (to U+0080 and to private-use code points): refused as on Linux.
bool IsNeverCp932(unsigned char byte) { return byte == 0x80 || byte == 0xA0 || byte >= 0xFD; }

// The JIS forms of characters that CP932 writes with other code points: typed
// as these, they are taken as the CP932 character, as on Linux.
constexpr std::array<std::pair<wchar_t, wchar_t>, 9> kJisForms{{
    {0x00A2, 0xFFE0},  // cent sign
    {0x00A3, 0xFFE1},  // pound sign
    {0x00A5, 0x005C},  // yen sign: the byte 0x5C
    {0x00AC, 0xFFE2},  // not sign
    {0x2014, 0x2015},  // em dash
    {0x2016, 0x2225},  // double vertical line
    {0x203E, 0x007E},  // overline: the byte 0x7E
    {0x2212, 0xFF0D},  // minus sign
    {0x301C, 0xFF5E},  // wave dash
}};

// What Windows alone maps to those bytes (U+0080, U+F8F0 to U+F8F3): no
// CP932 form, as on Linux.
bool IsWindowsOnly(wchar_t c) { return c == 0x0080 || (c >= 0xF8F0 && c <= 0xF8F3); }

wchar_t Cp932Form(wchar_t c) {
  for (const auto& [jis, cp932] : kJisForms) {
    if (c == jis) return cp932;
  }
  return c;
}

// One character of `bytes` (one or two bytes) as UTF-16, or nothing.
bool DecodeOne(const char* bytes, int count, std::wstring& out) {
  wchar_t unit[2];
  const int n = ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, count, unit, 2);
  if (n != 1) return false;
  out += unit[0];
  return true;
}

bool HasNeverCp932Byte(std::string_view bytes) {
  for (char c : bytes) {
    if (IsNeverCp932(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The whole text at once, or false at the first byte that is not CP932.
bool DecodeStrict(std::string_view bytes, std::wstring& out) {
  if (bytes.empty()) return true;
  if (HasNeverCp932Byte(bytes)) return false;
  const int size = static_cast<int>(bytes.size());
  const int n = ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  return ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data(), n) == n;
}

// UTF-16 in CP932, or false when a character has no CP932 form.
bool EncodeStrict(std::wstring_view wide, std::string& out) {
  if (wide.empty()) return true;
  std::wstring text(wide);
  for (wchar_t& c : text) {
    if (IsWindowsOnly(c)) return false;
    c = Cp932Form(c);
  }
  const int size = static_cast<int>(text.size());
  BOOL used_default = FALSE;
  const int n = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0,
                                      nullptr, &used_default);
  if (n <= 0 || used_default) return false;
  out.resize(static_cast<std::size_t>(n));
  return ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, out.data(), n,
                               nullptr, &used_default) == n &&
         !used_default;
}

bool Utf8ToWide(std::string_view utf8, std::wstring& out) {
  if (utf8.empty()) return true;
  const int size = static_cast<int>(utf8.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), n) == n;
}

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::wstring ToWide(std::string_view bytes) {
  std::wstring out;
  if (DecodeStrict(bytes, out)) return out;
  // Character by character: a byte that starts no character becomes U+FFFD
  // alone, so a lead byte before a byte that cannot trail it is replaced and
  // the following byte read again on its own.
  out.clear();
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(byte) && i + 1 < bytes.size() && DecodeOne(bytes.data() + i, 2, out)) {
      i += 2;
      continue;
    }
    if (IsLeadByte(byte) || IsNeverCp932(byte) || !DecodeOne(bytes.data() + i, 1, out)) {
      out += kReplacement;
    }
    ++i;
  }
  return out;
}

std::string FromWideLossy(std::wstring_view wide) {
  std::string out;
  if (EncodeStrict(wide, out)) return out;
  // A character at a time; a surrogate pair is one character.
  out.clear();
  for (std::size_t i = 0; i < wide.size();) {
    const std::size_t n =
        (IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) ? 2 : 1;
    std::string one;
    out += EncodeStrict(wide.substr(i, n), one) ? one : std::string("?");
    i += n;
  }
  return out;
}

std::string ToUtf8(std::string_view bytes) { return WideToUtf8(ToWide(bytes)); }

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::wstring wide;
  std::string out;
  if (!Utf8ToWide(utf8, wide) || !EncodeStrict(wide, out)) return std::nullopt;
  return out;
}

std::string FromUtf8Lossy(std::string_view utf8) {
  if (std::optional<std::string> whole = FromUtf8(utf8)) return *whole;
  // A UTF-8 sequence at a time, each that cannot be converted as one '?'.
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
    if (n > utf8.size() - i) n = utf8.size() - i;
    const std::optional<std::string> one = FromUtf8(utf8.substr(i, n));
    out += one ? *one : std::string("?");
    i += n;
  }
  return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) { return WideToUtf8(wide); }

std::filesystem::path ToPath(std::string_view bytes) { return std::filesystem::path(ToWide(bytes)); }

std::string FromPath(const std::filesystem::path& path) { return FromWideLossy(path.native()); }

}  // namespace cp932
