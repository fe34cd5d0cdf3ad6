#pragma once

// The encodings the office's editors save a data file in (the phone book, the
// area codes): CP932, as the programs write it; UTF-8, with or without a
// byte-order mark, as Notepad on Windows 10 and 11 and the Linux editors save
// a new file; UTF-16 with a byte-order mark, Notepad's "Unicode". Everything
// else in the programs is CP932, so a file in another encoding is converted
// where it is read and where it is written, and only there.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

enum class TextEncoding { kCp932, kUtf8, kUtf8WithMark, kUtf16Le, kUtf16Be };

// The encoding of a file's bytes. A byte-order mark decides; without one the
// bytes are UTF-8 only when they are valid UTF-8 and hold at least one
// character beyond ASCII (Japanese CP932 text is practically never valid
// UTF-8, and a file of ASCII alone reads the same either way); else CP932.
TextEncoding DetectEncoding(std::string_view bytes);

// The byte-order mark `encoding` begins a file with (empty for none).
std::string_view ByteOrderMark(TextEncoding encoding);

// A file's bytes in `encoding`, byte-order mark included, as CP932. A
// character that CP932 lacks, and a byte or code unit that is no character,
// becomes '?'. For kCp932 the bytes are given back unchanged.
std::string ToCp932(std::string_view bytes, TextEncoding encoding);

// CP932 text written in `encoding`, without a byte-order mark: what goes into
// a file of that encoding.
std::string FromCp932(std::string_view cp932, TextEncoding encoding);

// A file's text as CP932 together with where each of its characters lies in
// the file's bytes, so that a change found in the text can be made in the
// file with every other byte kept.
struct MappedText {
  std::string text;  // CP932, the byte-order mark dropped
  // For each byte of `text`, the offset in the file's bytes of the character
  // it belongs to; one more entry at the end: the offset of the file's end.
  std::vector<std::size_t> file_offset;
};
MappedText MapToCp932(std::string_view bytes, TextEncoding encoding);

}  // namespace calllog
