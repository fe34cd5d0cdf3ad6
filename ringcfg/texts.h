#pragma once

// The settings editor's own Japanese texts as the CP932 bytes it stores and
// shows. Each is written as byte escapes, with the text it stands for beside
// it; a test checks every one against its UTF-8 form.

#include <string_view>

namespace ringcfg_texts {

inline constexpr std::string_view kTitle = "Yobelo\x90\xDD\x92\xE8\x83v\x83\x8D\x83O\x83\x89\x83\x80";  // Yobelo設定プログラム
inline constexpr std::string_view kSaved = "\x90\xDD\x92\xE8\x82\xF0\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81I\x81I";  // 設定を保存しました！！

// A typed text without a CP932 form is refused rather than stored damaged:
// "<what> <text> はShift-JISで表せない文字を含むため保存できません".
inline constexpr std::string_view kFolderName = "\x83t\x83H\x83\x8B\x83_\x96\xBC";  // フォルダ名
inline constexpr std::string_view kDetectPhrase = "\x8C\x9F\x8Fo\x83t\x83\x8C\x81[\x83Y";  // 検出フレーズ
inline constexpr std::string_view kNotShiftJisTail = "\x82\xCDShift-JIS\x82\xC5\x95\x5C\x82\xB9\x82\xC8\x82\xA2\x95\xB6\x8E\x9A\x82\xF0\x8A\xDC\x82\xDE\x82\xBD\x82\xDF\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // はShift-JISで表せない文字を含むため保存できません

}  // namespace ringcfg_texts
