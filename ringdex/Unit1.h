#pragma once

// The logger's main window: the call list, the menus, the tray icon, the UDP
// intake and the search panel, with the handlers that tie them to the
// caller identification, the history file and the settings file.

#include "platform/forms/form.h"
#include "platform/forms/types.h"
#include "ringdex/call_intake.h"
#include "ringdex/call_line.h"
#include "ringdex/caller_id.h"
#include "ringdex/history.h"
#include "ringdex/history_writer.h"
#include "ringdex/journal_writer.h"
#include "ringdex/logger_status.h"
#include "ringdex/phone_book_registration.h"
#include "ringdex/program_end.h"
#include "ringdex/reception_monitor.h"

#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TJournalForm;
class TMainMenu;
class TMemo;
class TMenuItem;
class TNMUDP;
class TPopupMenu;
class TReceptionMonitorForm;
class TSearchPanel;
class TTimer;
class TTrayIcon;

class TForm1 : public TForm {
 public:
  // `settings_file`: ringdex.ini; `program_dir`: where the master phone book is
  // copied to. Production passes settings::SettingsFilePath() and
  // settings::ProgramDir(); tests pass temporary folders. Runs FormCreate.
  TForm1(std::filesystem::path settings_file, std::filesystem::path program_dir);
  ~TForm1() override;

  // ---- Components (owned by the form) ----
  TNMUDP* NMUDP1;
  TMemo* Memo1;
  TMainMenu* MainMenu1;
  TMenuItem* N8;   // <一覧を非表示にする>
  TMenuItem* N1;   // 電話帳設定
  TMenuItem* N2;   // 電話帳データ手動更新
  TMenuItem* N7;   // 着信があるたび電話帳データ更新 (check mark)
  TMenuItem* N3;   // separator
  TMenuItem* N4;   // 電話帳検索
  TMenuItem* N10;  // 情報
  TMenuItem* N5;   // バージョン情報
  TPopupMenu* PopupMenu1;
  TMenuItem* N11;  // 一覧の表示
  TMenuItem* N12;  // separator
  TMenuItem* N13;  // プログラム終了
  TPopupMenu* PopupMenu2;  // the call list's, on a call line
  TMenuItem* N16;  // 電話帳に登録... (電話帳の名前を変更... for a named caller)
  TMenuItem* N17;  // 番号をコピー
  TSearchPanel* Panel1;
  TTrayIcon* TrayIcon1;
  // The reception monitor, in 情報 after バージョン情報 and in the tray menu
  // after 一覧の表示.
  TMenuItem* MonitorItem;
  TMenuItem* TrayMonitorItem;
  // The journal window, on the menu bar after 情報 and in the tray menu
  // after the reception monitor.
  TMenuItem* JournalItem;
  TMenuItem* JournalTrayItem;

  // ---- Event handlers ----
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormClose();
  void NMUDP1DataReceived(int NumberBytes, const std::string& FromIP, int Port);
  void N15Click();  // N8: hide the list
  void N11Click();  // N11: show the list
  void N7Click();   // N7: per-call phone book refresh on or off
  void N2Click();   // N2: manual phone book update
  void N6Click();   // N13: end the program
  void N4Click();   // N4: open the search panel
  void Button1Click();
  void Button2Click();
  void N10Click();  // N5: About box
  // The call list's pop-up menu asked for on list line `Line` (none: below
  // the last): opened on a call line only.
  void Memo1ContextPopup(std::optional<std::size_t> Line, TPoint MousePos);
  void N16Click();  // N16: add the caller to the phone book, or rename it
  void N17Click();  // N17: the number to the clipboard
  void MonitorItemClick();  // MonitorItem, TrayMonitorItem: the reception monitor
  void JournalItemClick();  // JournalItem, JournalTrayItem: the journal window

  // The reception monitor's window once it was opened (none before).
  TReceptionMonitorForm* MonitorForm() const { return monitor_form_; }
  // The journal window once it was opened (none before).
  TJournalForm* JournalForm() const { return journal_form_.get(); }

  // The form's message map: the end of the Windows session and the tray
  // icon's mouse messages reach their handlers here.
  void Dispatch(TMessage& message) override;

  // The session manager asks the program to save, before the end of the
  // session or for a plain session save; the program goes on running.
  // Returns false (cancel the end of the session) only when the save failed
  // and `allows_interaction` let the user be shown why.
  bool CommitData(const std::function<bool()>& allows_interaction);

  // How often a UDP port that could not be opened is tried again.
  static constexpr int kPortRetryMs = 5000;

  // The orderly end for `reason` (calllog::kEndRules): saves, then ends the
  // program, or keeps it running where the rule lets a failed save refuse.
  // True when the program ends. Runs once, whichever end comes first.
  bool End(calllog::EndReason reason);
  // SIGTERM, SIGHUP or SIGINT: End(kEndSignal).
  void EndOnSignal();
  // The main window could not be made: the error shown as the rule for
  // that end says; gives the exit code.
  static int EndWithoutWindow(const std::exception_ptr& error);

  const std::string& Version() const { return FVersion; }

  // Where the tray menu's two items stand on the menu bar when the desktop
  // has no notification area (none while it has one).
  TMenuItem* BarShowItem() const { return bar_show_item_; }
  TMenuItem* BarEndItem() const { return bar_end_item_; }

 private:
  void BuildComponents();
  void BuildMenus();
  void OnTrayIconMessage(TMessage& message);
  void OnQueryEndSession(TMessage& message);
  void SaveStateAndRemoveTrayIcon();
  void WriteBoundsAndOption();
  void SaveListAndSettings(bool at_the_end);
  static void ShowFailure(const std::exception_ptr& error, calllog::FailureShown shown);

  void PutTrayItemsOnTheMenuBar();
  void TakeTrayItemsOffTheMenuBar();
  void KeepReachableWithoutTray();
  void MoveIntoTheTray();
  void FollowTheTray();

  void OpenPort();
  void RetryPort();
  void ShowStatus();
  void ReportPortNotOpen();
  calllog::HistoryWriter::Outcome HistoryWriteOutcome();
  void ShowHistoryWrite(bool written);
  calllog::JournalWriter::Report JournalWriteOutcome();
  void ShowJournalWrite(const calllog::JournalWriter::Outcome& outcome);
  bool AskToEndWithoutSaving(const std::exception_ptr& error);

  void ShowDroppedDatagrams(std::uint64_t dropped);

  calllog::CallerIdentification Identification();
  void ShowRefusedSender(const std::string& from_ip, const std::string& text);
  // The call's row for the journal, and for its window while that is open.
  void RecordInJournal(const std::tm& now, const calllog::CallLines& call);
  // "電話帳に登録" of the journal window, for the selected call's number.
  void AddJournalCallToPhoneBook(const calllog::JournalCall& call);
  void ShowUnreadableAllowFrom();

  std::string LookUpName(std::string_view number);
  std::string FormatNumber(std::string_view number);
  std::string FormatByAreaCode(std::string_view number);
  void CopyMasterPhoneBook();
  // Where an entry added from the call list goes: the master phone book when
  // a master folder is set (and the copy is made again at once), else the
  // one the lookups read.
  std::filesystem::path PhoneBookToWrite() const;
  // That phone book, and the copy made again after an entry went into the
  // master: for the call list's 電話帳に登録 and the journal window's.
  calllog::RegistrationTarget PhoneBookTarget();

  std::filesystem::path settings_file_;
  std::filesystem::path program_dir_;
  calllog::HistoryFile history_;
  // Expires with the form: what the history writer's thread posts to this
  // one finds the form gone, when it is.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  // Every call's row, in the current folder beside the history; written by
  // the history writer's thread after each history write, so it outlives it.
  calllog::JournalWriter journal_{{}, JournalWriteOutcome()};
  // Made when it is first opened; it shows the files' calls and the new ones.
  std::unique_ptr<TJournalForm> journal_form_;
  // Writes the list after each call or update line, off this thread, and
  // reports how each write went, then writes the journal's rows; ends
  // (finishing its last write) before alive_, history_ and journal_ go.
  calllog::HistoryWriter history_writer_{history_, HistoryWriteOutcome(),
                                         [this] { journal_.WritePending(); }};
  // From a datagram to the call's lines: the sender check, the trim, the
  // per-call copy, the phrase and the caller.
  calllog::CallIntake intake_;
  calllog::ReceptionMonitor reception_;
  TReceptionMonitorForm* monitor_form_ = nullptr;
  std::optional<TRect> monitor_bounds_;  // ringdex.ini [MONITOR], if there
  // What the tray tip and the window title show.
  calllog::LoggerStatus status_;
  // Whether the orderly end has run, and what a failed save leads to.
  calllog::ProgramEnd program_end_;
  TTimer* port_retry_ = nullptr;
  TMenuItem* bar_show_item_ = nullptr;
  TMenuItem* bar_end_item_ = nullptr;
  // The call line PopupMenu2 was opened on.
  std::optional<calllog::CallLineNumber> menu_number_;

  // ---- Private fields ----
  std::string FMasterDir;
  std::int32_t FAutoCopy = 0;
  std::int32_t FDebugFlag = 0;
  std::string FAreaNote;
  std::int32_t FServerPort = 0;
  std::string FDetectText;
  std::string FVersion;
};
