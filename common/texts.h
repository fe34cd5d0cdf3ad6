#pragma once

// The settings file's own Japanese texts as CP932 bytes, shared by both
// programs. Each is written as byte escapes, with the text it stands for
// beside it; a test checks every one against its UTF-8 form.

#include <string_view>

namespace settings_texts {

// "<the file's full path> に書き込めません"
inline constexpr std::string_view kCannotWrite = "\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1";  // に書き込めません

}  // namespace settings_texts
