#pragma once

// Windows only: CP932 texts <-> the system's UTF-16, for the wide ("W")
// functions. Every path handed to Windows goes through these; a narrow API
// would read the bytes in whatever code page the PC happens to use.

#include <string>
#include <string_view>

namespace cp932 {

// Bytes that are not valid CP932 become U+FFFD, as in ToUtf8.
std::wstring ToWide(std::string_view bytes);

// Characters without a CP932 form become '?' (for messages and display).
std::string FromWideLossy(std::wstring_view wide);

// The system's UTF-16 and UTF-8, for texts kept in UTF-8 (an edit box's
// shown text, a chosen folder's name). Invalid UTF-8 becomes U+FFFD, and so
// does a lone surrogate of UTF-16, which no CP932 conversion then takes.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace cp932
