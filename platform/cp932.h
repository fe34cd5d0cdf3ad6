#pragma once

// Code page 932 (Shift-JIS as Windows writes it) <-> UTF-8.
// Every text of the programs is kept as CP932 bytes; these conversions are used
// only at the edges: to show a text, to take typed text, to open a path here.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cp932 {

// True for the first byte of a two-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(unsigned char byte);

// Decodes for display. Bytes that are not valid CP932 become U+FFFD; never fails.
std::string ToUtf8(std::string_view bytes);

// Encodes typed text. Empty result when a character has no CP932 form.
std::optional<std::string> FromUtf8(std::string_view utf8);

// Like FromUtf8, but characters without a CP932 form become '?'. For texts
// that are only reported (an error message naming a path), never stored.
std::string FromUtf8Lossy(std::string_view utf8);

// The path on this system that a CP932 file or folder name stands for.
std::filesystem::path ToPath(std::string_view bytes);

// A path of this system as CP932 text (lossy, for messages).
std::string FromPath(const std::filesystem::path& path);

// The longest prefix of `bytes` of at most `max_bytes` bytes that does not
// end inside a two-byte character.
std::string_view CutAtCharBoundary(std::string_view bytes, std::size_t max_bytes);

}  // namespace cp932
