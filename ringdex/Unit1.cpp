#include "ringdex/Unit1.h"

#include "common/atomic_file.h"
#include "common/settings.h"
#include "platform/forms/application.h"
#include "platform/cp932.h"
#include "platform/forms/desktop_notifier.h"
#include "platform/forms/error_report.h"
#include "platform/locale_time.h"
#include "platform/memo.h"
#include "platform/forms/message_box.h"
#include "platform/qt_text.h"
#include "platform/tray_icon.h"
#include "platform/udp_receiver.h"
#include "platform/window_frame.h"
#include "ringdex/Unit2.h"
#include "ringdex/call_record.h"
#include "ringdex/caller_id.h"
#include "ringdex/phone_search.h"
#include "ringdex/search_panel.h"
#include "ringdex/texts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

QFont JapaneseFont(const QStringList& families, QFont::StyleHint hint) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(hint);
  font.setPixelSize(12);
  return font;
}

// The master file's last write time as the update line shows it: the user's
// short date, and the time in digits and colons unless it is exactly midnight.
std::string MasterFileDateText(const std::filesystem::path& master) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(master, error);
  if (error) throw std::runtime_error(std::string(texts::kDateConvertError));
  const auto seconds = std::chrono::floor<std::chrono::seconds>(
      std::chrono::file_clock::to_sys(written));
  const QDateTime when = QDateTime::fromSecsSinceEpoch(seconds.time_since_epoch().count());
  const QLocale locale = QLocale::system();
  QString text = locale.toString(when.date(), QLocale::ShortFormat);
  if (when.time() != QTime(0, 0)) {
    text += u' ' + DigitTimeText(locale, when.time());
  }
  return ToCp932(text).value_or(cp932::FromUtf8Lossy(text.toStdString()));
}

// Puts the application title back when a search message closes, whatever
// the message loop did to it meanwhile.
class TitleKeeper {
 public:
  TitleKeeper() : kept_(application::Title()) {}
  ~TitleKeeper() { application::SetTitle(kept_); }
  TitleKeeper(const TitleKeeper&) = delete;
  TitleKeeper& operator=(const TitleKeeper&) = delete;

 private:
  std::string kept_;
};

}  // namespace

bool HasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != u"offscreen" && platform != u"minimal";
}

TForm1::TForm1(std::filesystem::path settings_file, std::filesystem::path program_dir,
               QWidget* parent)
    : QMainWindow(parent),
      settings_file_(std::move(settings_file)),
      program_dir_(std::move(program_dir)) {
  // The window lives in the tray: closing a message box while it is hidden
  // must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  BuildComponents();
  BuildMenus();
  error_report::Guard([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::BuildComponents() {
  setWindowTitle(ToQString(texts::kProductTitle));
  // Sizeable, without system menu or close, minimise and maximise buttons.
  // A tool window has no taskbar button; without a notification area the
  // taskbar button is the only way back to a minimised window, so it stays.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (TrayIcon::Available()) flags |= Qt::Tool;
  setWindowFlags(flags);
  setFont(JapaneseFont({QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP")},
                       QFont::SansSerif));

  NMUDP1 = new TNMUDP(this);
  NMUDP1->OnDataReceived = [this](int number_bytes, const std::string& from_ip, int port) {
    error_report::Guard([&] { NMUDP1DataReceived(number_bytes, from_ip, port); });
  };

  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  Memo1 = new TMemo(client);
  Memo1->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setFont(JapaneseFont(
      {QString::fromUtf8("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP")},
      QFont::TypeWriter));
  layout->addWidget(Memo1);
  setCentralWidget(client);

  // Over the call list at its fixed place, outside the layout.
  Panel1 = new TSearchPanel(client);
  Panel1->raise();
  connect(Panel1->Button1, &QPushButton::clicked, this,
          [this] { error_report::Guard([this] { Button1Click(); }); });
  connect(Panel1->Button2, &QPushButton::clicked, this,
          [this] { error_report::Guard([this] { Button2Click(); }); });

  TrayIcon1 = new TrayIcon(
      this, MakeDesktopNotifier({.application_name = std::string(texts::kProductTitle),
                                 .desktop_entry = "ringdex",
                                 .sound_name = "phone-incoming-call"}));
  TrayIcon1->OnMessage = [this](int mouse_message, QPoint cursor) {
    error_report::Guard([&] {
      TMessage message{WM_TRAYICON, mouse_message, cursor, 0};
      Dispatch(message);
    });
  };

  connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::OnCommitDataRequest);
  connect(qApp, &QCoreApplication::aboutToQuit, this, &TForm1::EndWithTheSession);
  qApp->installEventFilter(this);

  // While the list is put away in the tray, the tray is looked for now and then.
  tray_watch_ = new QTimer(this);
  tray_watch_->setInterval(kTrayWatchMs);
  connect(tray_watch_, &QTimer::timeout, this, [this] {
    if (isVisible()) {
      tray_watch_->stop();
    } else {
      KeepReachableWithoutTray();
    }
  });

  // A port that could not be opened is tried again now and then.
  port_retry_ = new QTimer(this);
  port_retry_->setInterval(kPortRetryMs);
  connect(port_retry_, &QTimer::timeout, this, [this] { RetryPort(); });
}

void TForm1::BuildMenus() {
  const auto on = [this](QAction* action, void (TForm1::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { error_report::Guard([this, handler] { (this->*handler)(); }); });
  };

  MainMenu1 = menuBar();
  N8 = MainMenu1->addAction(QString::fromUtf8("<一覧を非表示にする>"));
  on(N8, &TForm1::N15Click);

  N1 = MainMenu1->addMenu(QString::fromUtf8("電話帳設定"));
  N2 = N1->addAction(QString::fromUtf8("電話帳データ手動更新"));
  on(N2, &TForm1::N2Click);
  N7 = N1->addAction(QString::fromUtf8("着信があるたび電話帳データ更新"));
  N7->setCheckable(true);
  // The check mark is turned by N7Click alone, as on the desktops this
  // program comes from; Qt's own toggling is undone first.
  connect(N7, &QAction::triggered, this, [this](bool) {
    N7->setChecked(!N7->isChecked());
    error_report::Guard([this] { N7Click(); });
  });
  N3 = N1->addSeparator();
  N4 = N1->addAction(QString::fromUtf8("電話帳検索"));
  on(N4, &TForm1::N4Click);

  N10 = MainMenu1->addMenu(QString::fromUtf8("情報"));
  N5 = N10->addAction(QString::fromUtf8("バージョン情報"));
  on(N5, &TForm1::N10Click);

  PopupMenu1 = new QMenu(this);
  N11 = PopupMenu1->addAction(QString::fromUtf8("一覧の表示"));
  on(N11, &TForm1::N11Click);
  N12 = PopupMenu1->addSeparator();
  N13 = PopupMenu1->addAction(QString::fromUtf8("プログラム終了"));
  on(N13, &TForm1::N6Click);

  if (!TrayIcon::Available()) PutTrayItemsOnTheMenuBar();
}

// Without a notification area there is no tray menu: its two items go on
// the menu bar too, so the list can still be shown and the program ended
// in order.
void TForm1::PutTrayItemsOnTheMenuBar() {
  if (MainMenu1->actions().contains(N13)) return;
  MainMenu1->addAction(N11);
  MainMenu1->addAction(N13);
}

// The notification area went away (the panel ended or crashed): the window
// takes a taskbar button and the tray menu's items, so that the program
// never stands with neither a window nor a tray icon to reach it by.
void TForm1::KeepReachableWithoutTray() {
  if (TrayIcon::Available()) return;
  tray_watch_->stop();
  PutTrayItemsOnTheMenuBar();
  if (windowFlags().testFlag(Qt::Tool)) {
    setWindowFlags(windowFlags() & ~Qt::Tool);  // hides the window
  }
  if (!isVisible() || isMinimized()) showMinimized();
}

// ---- Start-up ----

void TForm1::FormCreate() {
  FVersion = texts::kVersion;
  TrayIcon1->Add(texts::kProductTitle);

  {
    const settings::IniFile file(settings_file_);
    const settings::LoggerSettings read = settings::ReadLoggerSettings(file);
    placement_ = FramePlacement::KeepOuterBounds(
        this, QRect(read.bounds.left, read.bounds.top, read.bounds.width, read.bounds.height));
    FMasterDir = read.master_dir;
    FAutoCopy = read.auto_copy;
    FDebugFlag = read.debug_flag;
    FServerPort = read.server_port;
    FDetectText = read.detect_text;
    sender_filter_ = calllog::SenderFilter(read.allow_from);
  }
  TellUnreadableAllowFrom();

  OpenPort();

  if (FMasterDir.empty()) {
    FAutoCopy = 0;
    N1->menuAction()->setEnabled(false);
  }
  // A copy killed before its rename left its temporary file beside the copy.
  atomic_file::RemoveLeftovers(program_dir_ / calllog::kPhoneBookName);

  calllog::LoadHistory(history_, Memo1->Lines(), FDebugFlag, LocalNow());

  N7->setChecked(FAutoCopy == 1);

  if (!port_problem_.empty()) {
    // The start completes first (the list, the start marker, the end signals
    // and the session hooks, the loop); then the user is told, without
    // waiting for anyone. The sign stays and the port is tried again until
    // it opens.
    ShowPortSign();
    QTimer::singleShot(0, this, [this] { TellPortNotOpen(); });
    port_retry_->start();
  }
}

void TForm1::OpenPort() {
  try {
    NMUDP1->SetLocalPort(FServerPort);
    port_problem_.clear();
  } catch (const std::exception& error) {
    port_problem_ = error.what();
  }
}

void TForm1::RetryPort() {
  OpenPort();
  ShowPortSign();
  if (port_problem_.empty()) port_retry_->stop();
}

// While nothing is received, the tray tip (or the window title where there
// is no tray) says which port is not open and why.
void TForm1::ShowPortSign() {
  std::string sign(texts::kProductTitle);
  if (!port_problem_.empty()) sign += " - " + port_problem_;
  if (TrayIcon::Available()) {
    TrayIcon1->SetTip(sign);
  } else {
    setWindowTitle(ToQString(sign));
  }
}

void TForm1::TellPortNotOpen() {
  if (port_problem_.empty()) return;  // opened meanwhile
  const std::string text = port_problem_ + ".";
  std::cerr << cp932::ToUtf8(text) << std::endl;
  // Where nobody can see a box, standard error is the report.
  if (HasDisplay()) message_box::ShowModeless(application::Title(), text, message_box::Icon::Error);
}

QRect TForm1::OuterBounds() const {
  return placement_ ? placement_->OuterBounds() : frameGeometry();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  error_report::Guard([this] { FormShow(); });
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    error_report::Guard([this] { FormActivate(); });
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  error_report::Guard([this] { FormClose(); });
  if (!ended_) {
    // The window manager's close button, Alt+F4 or another program's close
    // request: put the list away as "<一覧を非表示にする>" does. Only the
    // exit command, the end of the session and the end signals end the
    // program, and each of them saves first.
    event->ignore();
    error_report::Guard([this] { N15Click(); });
    return;
  }
  event->accept();
  emit EndRequested(0);
}

void TForm1::FormShow() {
  // The tool window flag already keeps the program off the taskbar.
}

void TForm1::FormActivate() { update(); }

void TForm1::FormClose() {}

// ---- Calls ----

void TForm1::NMUDP1DataReceived(int NumberBytes, const std::string& FromIP, int /*Port*/) {
  if (!sender_filter_.Accepts(FromIP)) {
    TellRefusedSender(FromIP, ReceivedText(NumberBytes));
    return;
  }

  LineList& lines = Memo1->Lines();
  if (lines.Count() >= calllog::kListTrimIndex) {
    lines.Delete(calllog::kListTrimIndex);
    Memo1->ScrollToTop();
  }

  const std::string text = ReceivedText(NumberBytes);

  const std::tm now = LocalNow();

  if (N7->isChecked()) master_copier_.CopyIfChanged(FMasterDir, program_dir_ / calllog::kPhoneBookName);

  const calllog::CallerIdentification identification{
      [this](std::string_view number) { return LookUpName(number); },
      [this](std::string_view number) { return FormatNumber(number); },
      [this] { return FAreaNote; },
  };
  const auto call = calllog::BuildCallLines(text, FDetectText, now, identification);
  if (!call) return;

  application::SetTitle(call->notice_line);
  lines.Insert(0, call->list_line);
  TrayIcon1->Modify(call->notice_line, call->notice_line, texts::kBalloonTitle);
  // A kill, a crash or a power cut must not lose the call: the writer has
  // it on disk within milliseconds, while this thread reads the next datagram.
  history_writer_.Submit(lines.Text());
}

std::string TForm1::ReceivedText(int NumberBytes) {
  char buffer[calllog::kDatagramBytes];
  const int read = NMUDP1->ReadBuffer(buffer, static_cast<int>(sizeof buffer));
  const int count = std::clamp(std::min(read, NumberBytes), 0, static_cast<int>(sizeof buffer));
  return calllog::DatagramText(buffer, static_cast<std::size_t>(count));
}

// A refused call is not recorded, but never lost without a word: standard
// error names the sender and the key, and the user sees it once per sender.
void TForm1::TellRefusedSender(const std::string& from_ip, const std::string& text) {
  const calllog::RefusedSenders::Notice notice =
      refused_senders_.Refused(from_ip, calllog::HoldsCall(text, FDetectText));
  if (!notice.error_line.empty()) std::cerr << notice.error_line << std::endl;
  if (!notice.tell_user) return;
  std::string balloon(texts::kRefusedCallOpen);
  balloon += ' ';
  balloon += from_ip;
  balloon += ' ';
  balloon += texts::kRefusedCallClose;
  const std::string tip = TrayIcon1->Tip();  // the last call's, kept
  TrayIcon1->Modify(tip, balloon, texts::kRefusedCallTitle);
}

// Told once at start; the readable entries apply all the same.
void TForm1::TellUnreadableAllowFrom() {
  const std::vector<std::string>& entries = sender_filter_.UnreadableEntries();
  if (entries.empty()) return;
  std::string balloon(texts::kUnreadableAllowFromOpen);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) balloon += texts::kUnreadableAllowFromSeparator;
    balloon += entries[i];
    std::cerr << "ALLOWFROM in ringdex.ini: the entry \"" << cp932::ToUtf8(entries[i])
              << "\" cannot be read and is ignored" << std::endl;
  }
  balloon += texts::kUnreadableAllowFromClose;
  const std::string tip = TrayIcon1->Tip();
  TrayIcon1->Modify(tip, balloon, texts::kUnreadableAllowFromTitle);
}

std::string TForm1::LookUpName(std::string_view number) { return calllog::LookUpName(number); }

std::string TForm1::FormatNumber(std::string_view number) {
  return calllog::FormatNumber(number, FAreaNote);
}

std::string TForm1::FormatByAreaCode(std::string_view number) {
  return calllog::FormatByAreaCode(number, FAreaNote);
}

void TForm1::CopyMasterPhoneBook() {
  master_copier_.Copy(FMasterDir, program_dir_ / calllog::kPhoneBookName);
}

// ---- Menus ----

void TForm1::N15Click() {
  // Hidden without a notification area, the window could not be brought back.
  if (TrayIcon::Available()) {
    hide();
    tray_watch_->start();
  } else {
    KeepReachableWithoutTray();
    showMinimized();
  }
}

void TForm1::N11Click() {
  if (isMinimized()) {
    showNormal();
  } else if (!isVisible()) {
    show();
  }
}

void TForm1::N7Click() { N7->setChecked(!N7->isChecked()); }

void TForm1::N2Click() {
  CopyMasterPhoneBook();
  const std::string date = MasterFileDateText(calllog::MasterPhoneBookPath(FMasterDir));
  std::string text(texts::kUpdateLineOpen);
  text += date;
  text += texts::kUpdateLineClose;
  Memo1->Lines().Insert(0, calllog::StampedLine(LocalNow(), text));
  history_writer_.Submit(Memo1->Lines().Text());
}

void TForm1::N6Click() {
  SaveStateAndRemoveTrayIcon();
  ended_ = true;
  close();
}

void TForm1::N4Click() { Panel1->show(); }

void TForm1::Button1Click() {
  const std::string typed = Panel1->TypedText();
  const std::string name = LookUpName(typed);
  const TitleKeeper title;
  application::SetTitle(texts::kSearchModeTitle);
  message_box::ShowMessage(calllog::SearchMessage(typed, name));
}

void TForm1::Button2Click() { Panel1->hide(); }

void TForm1::N10Click() {
  TAboutBox box(this, FVersion);
  box.exec();
}

// ---- The end ----

void TForm1::SaveStateAndRemoveTrayIcon() {
  calllog::SaveHistory(history_writer_, history_, Memo1->Lines(), FDebugFlag, LocalNow());
  WriteBoundsAndOption();
  TrayIcon1->Remove();
}

void TForm1::WriteBoundsAndOption() {
  settings::IniFile file(settings_file_);
  const QRect bounds = OuterBounds();
  FAutoCopy = N7->isChecked() ? 1 : 0;
  settings::WriteLoggerExit(file,
                            {.top = bounds.top(),
                             .left = bounds.left(),
                             .height = bounds.height(),
                             .width = bounds.width()},
                            FAutoCopy);
}

// A session save that the program outlives: the list as it stands, without
// a stop marker, and the settings; the tray icon stays.
void TForm1::SaveListAndSettings() {
  history_writer_.WaitUntilIdle();
  history_.Save(Memo1->Lines());
  WriteBoundsAndOption();
}

void TForm1::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_QUERYENDSESSION:
      OnQueryEndSession(message);
      break;
    case WM_TRAYICON:
      OnTrayIconMessage(message);
      break;
    default:
      break;
  }
}

void TForm1::OnTrayIconMessage(TMessage& message) {
  switch (message.LParam) {
    case TrayIcon::kLeftButtonDown:
      N11Click();
      break;
    case TrayIcon::kRightButtonDown:
      QCoreApplication::processEvents();
      PopupMenu1->popup(message.Cursor);
      break;
    default:
      break;
  }
}

void TForm1::OnQueryEndSession(TMessage& message) {
  bool saved = false;
  if (HasDisplay()) {
    saved = error_report::Guard([this] { SaveStateAndRemoveTrayIcon(); });
  } else {
    // Nobody could close a message box here: standard error alone.
    try {
      SaveStateAndRemoveTrayIcon();
      saved = true;
    } catch (...) {
      std::cerr << cp932::ToUtf8(error_report::TextOf(std::current_exception())) << '\n';
    }
  }
  if (!saved) return;  // the program keeps running, as a refused session end
  message.Result = 1;
  ended_ = true;
  emit EndRequested(0);
}

void TForm1::EndOnSignal() {
  ended_ = true;  // saved once here, whatever comes of it
  try {
    SaveStateAndRemoveTrayIcon();
  } catch (...) {
    // No box: nobody is there to close it, and the calls are on disk already.
    std::cerr << cp932::ToUtf8(error_report::TextOf(std::current_exception())) << '\n';
    emit EndRequested(1);
    return;
  }
  emit EndRequested(0);
}

bool TForm1::CommitData(const std::function<bool()>& allows_interaction) {
  try {
    SaveListAndSettings();
    return true;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // The user may keep the session only after being told why.
    if (allows_interaction()) {
      error_report::Report(error);
      return false;
    }
    std::cerr << cp932::ToUtf8(error_report::TextOf(error)) << std::endl;
    return true;
  }
}

void TForm1::OnCommitDataRequest(QSessionManager& manager) {
  // Qt asks this before the end of the session and for a plain session
  // save alike: save, and end nothing here.
  bool interacting = false;
  const bool go_on = CommitData([&] { return interacting = manager.allowsInteraction(); });
  if (interacting) manager.release();
  if (!go_on) manager.cancel();
}

// The session manager ends the program (Qt's quit request, or the loop
// ending any other way): the orderly end, unless it has run already. Nobody
// can answer a question now, so a failure goes to standard error.
void TForm1::EndWithTheSession() {
  if (ended_) return;
  ended_ = true;
  try {
    SaveStateAndRemoveTrayIcon();
  } catch (...) {
    std::cerr << cp932::ToUtf8(error_report::TextOf(std::current_exception())) << std::endl;
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The quit request closes every window first; the orderly end must come
  // before that, or the close would only put the list away.
  // (A filter on the application sees every event: it only looks.)
  if (watched == qApp && event->type() == QEvent::Quit) EndWithTheSession();
  return false;
}
