#pragma once

// The logger's main window: the call list, the menus, the tray icon, the UDP
// intake and the search panel, with the handlers that tie them to the
// caller identification, the history file and the settings file.

#include "ringdex/caller_id.h"
#include "ringdex/history.h"
#include "ringdex/history_writer.h"
#include "ringdex/refused_senders.h"
#include "ringdex/sender_filter.h"

#include <QMainWindow>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class FramePlacement;
class QAction;
class QCloseEvent;
class QEvent;
class QMenu;
class QMenuBar;
class QShowEvent;
class QTimer;
class QSessionManager;
class TAboutBox;
class TMemo;
class TNMUDP;
class TSearchPanel;
class TrayIcon;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // The messages that the form's message map routes to its own handlers.
  static constexpr int WM_QUERYENDSESSION = 17;
  static constexpr int WM_TRAYICON = 1025;

  struct TMessage {
    int Msg = 0;
    int LParam = 0;        // WM_TRAYICON: the mouse message (513, 516, ...)
    QPoint Cursor;         // WM_TRAYICON: where the button went down
    int Result = 0;        // WM_QUERYENDSESSION: 1 when the logger agrees to end
  };

  // `settings_file`: ringdex.ini; `program_dir`: where the master phone book is
  // copied to. Production passes settings::SettingsFilePath() and
  // settings::ProgramDir(); tests pass temporary folders. Runs FormCreate.
  TForm1(std::filesystem::path settings_file, std::filesystem::path program_dir,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- Components (owned by the form) ----
  TNMUDP* NMUDP1;
  TMemo* Memo1;
  QMenuBar* MainMenu1;
  QAction* N8;   // <一覧を非表示にする>
  QMenu* N1;     // 電話帳設定
  QAction* N2;   // 電話帳データ手動更新
  QAction* N7;   // 着信があるたび電話帳データ更新 (checkable)
  QAction* N3;   // separator
  QAction* N4;   // 電話帳検索
  QMenu* N10;    // 情報
  QAction* N5;   // バージョン情報
  QMenu* PopupMenu1;
  QAction* N11;  // 一覧の表示
  QAction* N12;  // separator
  QAction* N13;  // プログラム終了
  TSearchPanel* Panel1;
  TrayIcon* TrayIcon1;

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

  // The form's message map: the end of the desktop session and the tray
  // icon's mouse messages reach their handlers here.
  void Dispatch(TMessage& message);

  // The session manager asks the program to save, before the end of the
  // session or for a plain session save; the program goes on running.
  // Returns false (cancel the end of the session) only when the save failed
  // and `allows_interaction` let the user be told.
  bool CommitData(const std::function<bool()>& allows_interaction);

  // How often a UDP port that could not be opened is tried again.
  static constexpr int kPortRetryMs = 5000;
  // How often the tray is looked for while the list is put away in it.
  static constexpr int kTrayWatchMs = 2000;

  // SIGTERM, SIGHUP or SIGINT: saves and ends. Unlike the session's request
  // it cannot be refused; a save that fails is told on standard error and
  // the program ends with exit code 1.
  void EndOnSignal();

  const std::string& Version() const { return FVersion; }
  // The outer bounds of the window in screen pixels, as written at the end.
  QRect OuterBounds() const;

 signals:
  // The program is to end with this exit code: the main window was closed,
  // or the end of the session was agreed to. The program entry ends the
  // message loop on it.
  void EndRequested(int exit_code);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildComponents();
  void BuildMenus();
  void OnTrayIconMessage(TMessage& message);
  void OnQueryEndSession(TMessage& message);
  void OnCommitDataRequest(QSessionManager& manager);
  void SaveStateAndRemoveTrayIcon();
  void WriteBoundsAndOption();
  void SaveListAndSettings();
  void EndWithTheSession();

  void PutTrayItemsOnTheMenuBar();
  void KeepReachableWithoutTray();

  void OpenPort();
  void RetryPort();
  void ShowPortSign();
  void TellPortNotOpen();

  std::string ReceivedText(int NumberBytes);
  void TellRefusedSender(const std::string& from_ip, const std::string& text);
  void TellUnreadableAllowFrom();

  std::string LookUpName(std::string_view number);
  std::string FormatNumber(std::string_view number);
  std::string FormatByAreaCode(std::string_view number);
  void CopyMasterPhoneBook();


  std::filesystem::path settings_file_;
  std::filesystem::path program_dir_;
  calllog::HistoryFile history_;
  // Writes the list after each call or update line, off this thread; ends
  // (finishing its last write) before history_ goes.
  calllog::HistoryWriter history_writer_{history_};
  calllog::SenderFilter sender_filter_;
  calllog::RefusedSenders refused_senders_;
  calllog::MasterPhoneBookCopier master_copier_;
  // Keeps the outer bounds read at start, the window manager's frame included.
  FramePlacement* placement_ = nullptr;
  // The orderly end has run: a close request may now close the window.
  bool ended_ = false;
  // Why the UDP port is not open (CP932); empty once it is.
  std::string port_problem_;
  QTimer* port_retry_ = nullptr;
  QTimer* tray_watch_ = nullptr;

  // ---- Private fields ----
  std::string FMasterDir;
  std::int32_t FAutoCopy = 0;
  std::int32_t FDebugFlag = 0;
  std::string FAreaNote;
  std::int32_t FServerPort = 0;
  std::string FDetectText;
  std::string FVersion;
};

// Whether message boxes can be seen: false on the offscreen and minimal
// platforms, where a modal box would wait for a person who cannot see it.
bool HasDisplay();
