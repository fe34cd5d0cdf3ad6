#pragma once

// The form layer's own Japanese texts as CP932 bytes. Each is written as
// byte escapes, with the text it stands for beside it; a test checks every
// one against its UTF-8 form.

#include <string_view>

namespace forms_texts {

// The font of every form description of these programs, and so of every
// form and control that names none of its own.
inline constexpr std::string_view kDefaultFontName = "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N";  // ＭＳ Ｐゴシック

// Why something failed, as a box names it after what failed:
// "<what failed> (<reason>)" (failure_text.h).
inline constexpr std::string_view kReasonNoSpace = "\x83" "f\x83" "B\x83X\x83N\x82\xCC\x8B\xF3\x82\xAB\x97\xCC\x88\xE6\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";  // ディスクの空き領域がありません
inline constexpr std::string_view kReasonAccessDenied = "\x83" "A\x83N\x83Z\x83X\x82\xAA\x8B\x91\x94\xDB\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";  // アクセスが拒否されました
inline constexpr std::string_view kReasonReadOnly = "\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x90\xEA\x97p\x82\xCC\x82\xBD\x82\xDF\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1";  // 読み取り専用のため書き込めません
inline constexpr std::string_view kReasonFolderMissing = "\x83t\x83H\x83\x8B\x83_\x81[\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";  // フォルダーが見つかりません
inline constexpr std::string_view kReasonIoError = "\x93\xFC\x8Fo\x97\xCD\x83G\x83\x89\x81[\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD";  // 入出力エラーが発生しました
inline constexpr std::string_view kReasonQuota = "\x83" "f\x83" "B\x83X\x83N\x97" "e\x97\xCA\x82\xCC\x90\xA7\x8C\xC0\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7";  // ディスク容量の制限を超えています
inline constexpr std::string_view kReasonFileTooLarge = "\x83t\x83@\x83" "C\x83\x8B\x83T\x83" "C\x83Y\x82\xCC\x90\xA7\x8C\xC0\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7";  // ファイルサイズの制限を超えています
inline constexpr std::string_view kReasonInUse = "\x91\xBC\x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xAA\x8Eg\x97p\x92\x86\x82\xC5\x82\xB7";  // 他のプログラムが使用中です

// A folder that a program cannot start without:
// "フォルダー <the folder's full path> を開けません".
inline constexpr std::string_view kFolder = "\x83t\x83H\x83\x8B\x83_\x81[";  // フォルダー
inline constexpr std::string_view kCannotOpen = "\x82\xF0\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1";  // を開けません

// A window the system would not make.
inline constexpr std::string_view kCannotMakeWindow = "\x83" "E\x83" "B\x83\x93\x83h\x83" "E\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // ウィンドウを作成できません

}  // namespace forms_texts
