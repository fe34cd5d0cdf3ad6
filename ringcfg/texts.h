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
// A typed port that is no integer: "'<text>' は整数ではありません".
inline constexpr std::string_view kNotAnInteger = "\x82\xCD\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";  // は整数ではありません


// Captions of the dialog and its controls.
inline constexpr std::string_view kRouterGroup = "\x8E\xE6\x93\xBE\x82\xB7\x82\xE9SYSLOG\x82\xCC\x83^\x83" "C\x83v\x82\xCD\x81H";  // 取得するSYSLOGのタイプは？
inline constexpr std::string_view kRtx1000 = "YAMAHA RTX1000\x83V\x83\x8A\x81[\x83Y";  // YAMAHA RTX1000シリーズ
inline constexpr std::string_view kRt56v = "YAMAHA RT56v\x83V\x83\x8A\x81[\x83Y";  // YAMAHA RT56vシリーズ
inline constexpr std::string_view kOtherPhrase = "\x82\xBB\x82\xCC\x91\xBC(\x89\xBA\x8BL\x93\xFC\x97\xCD)";  // その他(下記入力)
inline constexpr std::string_view kPortGroup = "\x83\x82\x83j\x83^\x82\xB7\x82\xE9UDP\x83|\x81[\x83g\x94\xD4\x8D\x86";  // モニタするUDPポート番号
inline constexpr std::string_view kDefaultPort = "\x83" "f\x83t\x83H\x83\x8B\x83g(514)";  // デフォルト(514)
inline constexpr std::string_view kTypedPort = "\x8Ew\x92\xE8";  // 指定
inline constexpr std::string_view kFolderGroup = "\x83}\x83X\x83^\x81[\x93" "d\x98" "b\x92\xA0\x83" "f\x81[\x83^\x82\xCC\x83t\x83H\x83\x8B\x83_";  // マスター電話帳データのフォルダ
inline constexpr std::string_view kNoMasterFolder = "\x83}\x83X\x83^\x81[\x93" "d\x98" "b\x92\xA0\x83" "f\x81[\x83^\x82\xCD\x8Eg\x97p\x82\xB5\x82\xC8\x82\xA2";  // マスター電話帳データは使用しない
inline constexpr std::string_view kMasterFolder = "\x83t\x83H\x83\x8B\x83_\x8Ew\x92\xE8";  // フォルダ指定
inline constexpr std::string_view kChooseButton = "\x91I\x91\xF0";  // 選択
inline constexpr std::string_view kResetGroup = "\x95\x5C\x8E\xA6\x88\xCA\x92u\x8F\x89\x8A\xFA\x89\xBB";  // 表示位置初期化
inline constexpr std::string_view kResetBox = "\x95\x5C\x8E\xA6\x88\xCA\x92u\x82\xCC\x8F\x89\x8A\xFA\x89\xBB\x82\xF0\x82\xB5\x82\xDC\x82\xB7";  // 表示位置の初期化をします
inline constexpr std::string_view kResetNote = "\x83" "f\x83X\x83N\x83g\x83" "b\x83v\x89\xE6\x96\xCA\x82\xCC\x8AO\x82\xD6\x88\xEA\x97\x97\x95\x5C\x82\xF0\x88\xDA\x93\xAE\x82\xB5\x82\xC4\x82\xB5\x82\xDC\x82\xC1\x82\xBD\x8E\x9E\x82\xC9\x83`\x83" "F\x83" "b\x83N\x81I";  // デスクトップ画面の外へ一覧表を移動してしまった時にチェック！
inline constexpr std::string_view kVersionLine = "Yobelo\x90\xDD\x92\xE8\x83v\x83\x8D\x83O\x83\x89\x83\x80 Ver 1.00 (2005/06/10)";  // Yobelo設定プログラム Ver 1.00 (2005/06/10)
inline constexpr std::string_view kSaveButton = "\x90\xDD\x92\xE8\x95\xDB\x91\xB6";  // 設定保存
inline constexpr std::string_view kEndButton = "\x8FI\x97\xB9";  // 終了
inline constexpr std::string_view kFolderPrompt = "\x83t\x83H\x83\x8B\x83_\x82\xF0\x91I\x91\xF0\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";  // フォルダを選択してください

}  // namespace ringcfg_texts
