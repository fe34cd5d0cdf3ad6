#pragma once

// The settings file's own Japanese texts as CP932 bytes, shared by both
// programs. Each is written as byte escapes, with the text it stands for
// beside it; a test checks every one against its UTF-8 form.

#include <string_view>

namespace settings_texts {

// "<the file's full path> に書き込めません"
inline constexpr std::string_view kCannotWrite = "\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1";  // に書き込めません
// A program folder or data folder that cannot be used, which no program
// starts without: "フォルダー <the folder's full path> を開けません".
inline constexpr std::string_view kFolder = "\x83t\x83H\x83\x8B\x83_\x81[";  // フォルダー
inline constexpr std::string_view kCannotOpen = "\x82\xF0\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1";  // を開けません

}  // namespace settings_texts
