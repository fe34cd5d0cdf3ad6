#pragma once

// The logger's own Japanese texts as the CP932 bytes it stores and shows.
// Each is written as byte escapes, with the text it stands for beside it; a
// test checks every one against its UTF-8 form.

#include <string_view>

namespace texts {

inline constexpr std::string_view kProductTitle = "Yobelo";
inline constexpr std::string_view kVersion = "1.97(2005/06/10)";
inline constexpr std::string_view kWithheld = "\x94\xF1\x92\xCA\x92m/\x95\x5C\x8E\xA6\x8C\x97\x8AO/\x8C\xF6\x8FO\x93" "d\x98" "b";  // 非通知/表示圏外/公衆電話
inline constexpr std::string_view kExchangeSuffix = "\x8B\xC7";  // 局
inline constexpr std::string_view kStartMarker = "----\x8BN\x93\xAE----";  // ----起動----
inline constexpr std::string_view kStopMarker = "----\x8FI\x97\xB9----";  // ----終了----
inline constexpr std::string_view kUpdateLineOpen = "----\x93" "d\x98" "b\x92\xA0\x8DX\x90V[";  // ----電話帳更新[
inline constexpr std::string_view kUpdateLineClose = "]\x94\xC5----";  // ]版----
inline constexpr std::string_view kBalloonTitle = "\x92\x85\x90M";  // 着信
inline constexpr std::string_view kSearchBadNumber = "\x93\xFC\x97\xCD\x82\xB3\x82\xEA\x82\xBD\x93" "d\x98" "b\x94\xD4\x8D\x86\x82\xAA\x95\xCF\x82\xC5\x82\xB7\x82\xE6(~_~)";  // 入力された電話番号が変ですよ(~_~)
inline constexpr std::string_view kSearchResultOpen = "\x93\xFC\x97\xCD\x82\xB3\x82\xEA\x82\xBD\x94\xD4\x8D\x86[";  // 入力された番号[
inline constexpr std::string_view kSearchResultMiddle = "]\x82\xCC\x94\xD4\x8D\x86\x82\xCD";  // ]の番号は
inline constexpr std::string_view kSearchNotFound = "\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";  // 見つかりません
inline constexpr std::string_view kSearchResultClose = "]\x82\xC5\x82\xB5\x82\xBD";  // ]でした
inline constexpr std::string_view kSearchModeTitle = "\x93" "d\x98" "b\x94\xD4\x8D\x86\x8C\x9F\x8D\xF5\x83\x82\x81[\x83h";  // 電話番号検索モード
inline constexpr std::string_view kHistoryWriteError = "\x83t\x83@\x83" "C\x83\x8B history.txt \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // ファイル history.txt を作成できません
inline constexpr std::string_view kDateConvertError = "\x93\xFA\x95t\x82\xC9\x95\xCF\x8A\xB7\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x92l\x82\xAA\x93n\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";  // 日付に変換できない値が渡されました
inline constexpr std::string_view kSecondInstance = "\x82Q\x82\xC2\x8BN\x93\xAE\x82\xB7\x82\xE9\x82\xCC\x82\xCD\x8A\xA8\x95\xD9\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2 mOm";  // ２つ起動するのは勘弁してください mOm
inline constexpr std::string_view kRefusedCallTitle = "\x92\x85\x90M\x82\xF0\x8BL\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // 着信を記録できません
inline constexpr std::string_view kRefusedCallOpen = "\x91\x97\x90M\x8C\xB3";  // 送信元
inline constexpr std::string_view kRefusedCallClose = "\x82\xA9\x82\xE7\x82\xCC\x92\x85\x90M\x82\xCD\x8BL\x98^\x82\xB3\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81" "B\x8BL\x98^\x82\xB7\x82\xE9\x82\xC9\x82\xCD ringdex.ini \x82\xCC ALLOWFROM \x82\xC9\x82\xB1\x82\xCC\x83" "A\x83h\x83\x8C\x83X\x82\xF0\x89\xC1\x82\xA6\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81" "B";  // からの着信は記録されませんでした。記録するには ringdex.ini の ALLOWFROM にこのアドレスを加えてください。
inline constexpr std::string_view kUnreadableAllowFromTitle = "\x90\xDD\x92\xE8\x82\xCC\x8C\xEB\x82\xE8";  // 設定の誤り
inline constexpr std::string_view kUnreadableAllowFromOpen = "ringdex.ini \x82\xCC ALLOWFROM \x82\xCC\x81u";  // ringdex.ini の ALLOWFROM の「
inline constexpr std::string_view kUnreadableAllowFromSeparator = "\x81v\x81u";  // 」「
inline constexpr std::string_view kUnreadableAllowFromClose = "\x81v\x82\xCD\x93\xC7\x82\xDF\x82\xC8\x82\xA2\x82\xBD\x82\xDF\x8Eg\x82\xED\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x81" "B";  // 」は読めないため使われません。
inline constexpr std::string_view kDroppedDatagramsOpen = "\x8F\x88\x97\x9D\x82\xAA\x92\xC7\x82\xA2\x82\xC2\x82\xA9\x82\xB8\x8E\xF3\x90M\x83" "f\x81[\x83^";  // 処理が追いつかず受信データ
inline constexpr std::string_view kDroppedDatagramsClose = "\x8C\x8F\x82\xF0\x94j\x8A\xFC\x82\xB5\x82\xDC\x82\xB5\x82\xBD";  // 件を破棄しました
inline constexpr std::string_view kSecondInstanceCaption = "\x8Am\x94" "F";  // 確認
// A history write that failed: the tray tip's (or the title's) lasting sign
// and the balloon, told once until a write lands again.
inline constexpr std::string_view kHistoryNotSavedSign = "\x97\x9A\x97\xF0\x82\xF0\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // 履歴を保存できません
inline constexpr std::string_view kHistoryNotSavedBalloon = "\x83t\x83@\x83" "C\x83\x8B history.txt \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";  // ファイル history.txt を作成できません。
// After a failed save at the exit command, the next one asks (はい ends).
inline constexpr std::string_view kEndWithoutSaving = "\x95\xDB\x91\xB6\x82\xB9\x82\xB8\x82\xC9\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81H";  // 保存せずに終了しますか？
// "UDPポート <port> を開けません: <reason>", "UDPポート <port> は範囲外です (1～65535)".
inline constexpr std::string_view kPortName = "UDP\x83\x7C\x81[\x83g";  // UDPポート
inline constexpr std::string_view kPortCannotOpen = "\x82\xF0\x8A" "J\x82\xAF\x82\xDC\x82\xB9\x82\xF1";  // を開けません
inline constexpr std::string_view kPortInUse = "\x91\xBC\x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xAA\x8Eg\x97p\x92\x86\x82\xC5\x82\xB7";  // 他のプログラムが使用中です
inline constexpr std::string_view kPortNoPermission = "\x8C\xA0\x8C\xC0\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 (1024 \x96\xA2\x96\x9E\x82\xCC\x83\x7C\x81[\x83g\x82\xC9\x82\xCD\x93\xC1\x8C\xA0\x82\xAA\x95K\x97v\x82\xC5\x82\xB7)";  // 権限がありません (1024 未満のポートには特権が必要です)
inline constexpr std::string_view kPortOutOfRange = "\x82\xCD\x94\xCD\x88\xCD\x8A" "O\x82\xC5\x82\xB7 (1\x81\x60" "65535)";  // は範囲外です (1～65535)


// Captions of the windows, menus and controls.
inline constexpr std::string_view kFixedFontName = "\x82l\x82r \x83S\x83V\x83" "b\x83N";  // ＭＳ ゴシック
inline constexpr std::string_view kMenuHideList = "<\x88\xEA\x97\x97\x82\xF0\x94\xF1\x95\x5C\x8E\xA6\x82\xC9\x82\xB7\x82\xE9>";  // <一覧を非表示にする>
inline constexpr std::string_view kMenuPhoneBook = "\x93" "d\x98" "b\x92\xA0\x90\xDD\x92\xE8";  // 電話帳設定
inline constexpr std::string_view kMenuUpdateNow = "\x93" "d\x98" "b\x92\xA0\x83" "f\x81[\x83^\x8E\xE8\x93\xAE\x8DX\x90V";  // 電話帳データ手動更新
inline constexpr std::string_view kMenuUpdateEachCall = "\x92\x85\x90M\x82\xAA\x82\xA0\x82\xE9\x82\xBD\x82\xD1\x93" "d\x98" "b\x92\xA0\x83" "f\x81[\x83^\x8DX\x90V";  // 着信があるたび電話帳データ更新
inline constexpr std::string_view kMenuSearch = "\x93" "d\x98" "b\x92\xA0\x8C\x9F\x8D\xF5";  // 電話帳検索
inline constexpr std::string_view kMenuInformation = "\x8F\xEE\x95\xF1";  // 情報
inline constexpr std::string_view kMenuVersion = "\x83o\x81[\x83W\x83\x87\x83\x93\x8F\xEE\x95\xF1";  // バージョン情報
inline constexpr std::string_view kMenuShowList = "\x88\xEA\x97\x97\x82\xCC\x95\x5C\x8E\xA6";  // 一覧の表示
inline constexpr std::string_view kMenuEndProgram = "\x83v\x83\x8D\x83O\x83\x89\x83\x80\x8FI\x97\xB9";  // プログラム終了
inline constexpr std::string_view kSearchPanelLabel = "\x93o\x98^\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xE9\x93" "d\x98" "b\x94\xD4\x8D\x86\x82\xF0\x8C\x9F\x8D\xF5\x82\xB5\x82\xDC\x82\xB7";  // 登録されている電話番号を検索します
inline constexpr std::string_view kSearchButton = "\x8C\x9F\x8D\xF5";  // 検索
inline constexpr std::string_view kCloseButton = "\x8FI\x97\xB9";  // 終了
inline constexpr std::string_view kAboutCaption = "\x83o\x81[\x83W\x83\x87\x83\x93\x8F\xEE\x95\xF1";  // バージョン情報
inline constexpr std::string_view kIdeographicSpace = "\x81@";  // 　
// The call list's pop-up menu on a call line.
inline constexpr std::string_view kMenuAddToPhoneBook = "\x93" "d\x98" "b\x92\xA0\x82\xC9\x93o\x98^...";  // 電話帳に登録...
inline constexpr std::string_view kMenuRenameInPhoneBook = "\x93" "d\x98" "b\x92\xA0\x82\xCC\x96\xBC\x91O\x82\xF0\x95\xCF\x8DX...";  // 電話帳の名前を変更...
inline constexpr std::string_view kMenuCopyNumber = "\x94\xD4\x8D\x86\x82\xF0\x83R\x83s\x81[";  // 番号をコピー
// Adding a caller to the phone book from the call list: the dialog, the
// question before a name is changed, and what a failure reports
// ("電話帳 <file> に書き込めませんでした。" and the reason on a line of its own).
inline constexpr std::string_view kEntryAddCaption = "\x93" "d\x98" "b\x92\xA0\x82\xC9\x93o\x98^";  // 電話帳に登録
inline constexpr std::string_view kEntryRenameCaption = "\x93" "d\x98" "b\x92\xA0\x82\xCC\x96\xBC\x91O\x82\xF0\x95\xCF\x8DX";  // 電話帳の名前を変更
inline constexpr std::string_view kEntryNumberLabel = "\x93" "d\x98" "b\x94\xD4\x8D\x86";  // 電話番号
inline constexpr std::string_view kEntryNameLabel = "\x96\xBC\x91O";  // 名前
inline constexpr std::string_view kCancelButton = "\x83L\x83\x83\x83\x93\x83Z\x83\x8B";  // キャンセル
inline constexpr std::string_view kEntryNameMissing = "\x96\xBC\x91O\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81" "B";  // 名前を入力してください。
inline constexpr std::string_view kRenameQuestionOpen = "\x93" "d\x98" "b\x92\xA0\x82\xCC\x96\xBC\x91O\x81u";  // 電話帳の名前「
inline constexpr std::string_view kRenameQuestionMiddle = "\x81v\x82\xF0\x81u";  // 」を「
inline constexpr std::string_view kRenameQuestionClose = "\x81v\x82\xC9\x95\xCF\x8DX\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81H";  // 」に変更しますか？
inline constexpr std::string_view kPhoneBookFileOpen = "\x93" "d\x98" "b\x92\xA0";  // 電話帳
inline constexpr std::string_view kPhoneBookNotWritten = "\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81" "B";  // に書き込めませんでした。
inline constexpr std::string_view kPhoneBookNotRead = "\x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81" "B";  // を読み込めませんでした。
inline constexpr std::string_view kFolderMissing = "\x83t\x83H\x83\x8B\x83_\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B";  // フォルダが見つかりません。
inline constexpr std::string_view kWriteNotAllowed = "\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x82\xAA\x8B\x96\x89\xC2\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81i\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x90\xEA\x97p\x81j\x81" "B";  // 書き込みが許可されていません（読み取り専用）。
inline constexpr std::string_view kDiskFull = "\x83" "f\x83" "B\x83X\x83N\x82\xCC\x8B\xF3\x82\xAB\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B";  // ディスクの空きが足りません。
inline constexpr std::string_view kFileErrorNumber = "\x83G\x83\x89\x81[\x94\xD4\x8D\x86";  // エラー番号
inline constexpr std::string_view kCopyNotRefreshed = "\x83}\x83X\x83^\x81[\x93" "d\x98" "b\x92\xA0\x82\xC9\x82\xCD\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x82\xDC\x82\xB5\x82\xBD\x82\xAA\x81" "A\x82\xB1\x82\xCC\x83p\x83\x5C\x83R\x83\x93\x82\xCC\x93" "d\x98" "b\x92\xA0\x82\xD6\x82\xCC\x83R\x83s\x81[\x82\xF0\x8DX\x90V\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81" "B";  // マスター電話帳には書き込みましたが、このパソコンの電話帳へのコピーを更新できませんでした。

}  // namespace texts
