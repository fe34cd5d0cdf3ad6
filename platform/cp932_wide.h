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

}  // namespace cp932
