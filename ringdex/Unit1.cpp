#include "ringdex/Unit1.h"

#include "common/atomic_file.h"
#include "common/settings.h"
#include "platform/forms/application.h"
#include "platform/cp932.h"
#include "platform/forms/error_report.h"
#include "platform/memo.h"
#include "platform/forms/message_box.h"
#include "platform/qt_text.h"
#include "platform/tray_icon.h"
#include "platform/udp_receiver.h"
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

// The user's long time format without a time zone: the time formats of the
// desktops this program comes from carry none, and the update line names the
// local time of the file.
QString LongTimeFormatWithoutZone(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString result;
  bool quoted = false;
  for (QChar c : format) {
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') continue;
    result += c;
  }
  return result.trimmed();
}

// The master file's last write time as the update line shows it: the user's
// short date, and the long time unless it is exactly midnight.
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
    text += u' ' + locale.toString(when.time(), LongTimeFormatWithoutZone(locale));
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

  TrayIcon1 = new TrayIcon(this);
  TrayIcon1->OnMessage = [this](int mouse_message, QPoint cursor) {
    error_report::Guard([&] {
      TMessage message{WM_TRAYICON, mouse_message, cursor, 0};
      Dispatch(message);
    });
  };

  connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::OnCommitDataRequest);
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

  // Without a notification area there is no tray menu: its two items go on
  // the menu bar too, so the list can still be shown and the program ended
  // in order.
  if (!TrayIcon::Available()) {
    MainMenu1->addAction(N11);
    MainMenu1->addAction(N13);
  }
}

// ---- Start-up ----

void TForm1::FormCreate() {
  FVersion = texts::kVersion;
  TrayIcon1->Add(texts::kProductTitle);

  {
    const settings::IniFile file(settings_file_);
    const settings::LoggerSettings read = settings::ReadLoggerSettings(file);
    wanted_outer_bounds_ =
        QRect(read.bounds.left, read.bounds.top, read.bounds.width, read.bounds.height);
    ApplyOuterBounds();
    FMasterDir = read.master_dir;
    FAutoCopy = read.auto_copy;
    FDebugFlag = read.debug_flag;
    FServerPort = read.server_port;
    FDetectText = read.detect_text;
    sender_filter_ = calllog::SenderFilter(read.allow_from);
  }

  // A port that cannot be opened is told to the user; the rest of the
  // start goes on, so the list and the menus still work.
  error_report::Guard([this] { NMUDP1->SetLocalPort(FServerPort); });

  if (FMasterDir.empty()) {
    FAutoCopy = 0;
    N1->menuAction()->setEnabled(false);
  }
  // A copy killed before its rename left its temporary file beside the copy.
  atomic_file::RemoveLeftovers(program_dir_ / calllog::kPhoneBookName);

  calllog::LoadHistory(history_, Memo1->Lines(), FDebugFlag, LocalNow());

  N7->setChecked(FAutoCopy == 1);
}

void TForm1::ApplyOuterBounds() {
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  setGeometry(wanted_outer_bounds_.marginsRemoved(frame));
}

void TForm1::FitBoundsToFrame() {
  if (bounds_fitted_to_frame_ || !windowHandle() || windowHandle()->frameMargins().isNull()) return;
  bounds_fitted_to_frame_ = true;
  ApplyOuterBounds();
}

QRect TForm1::OuterBounds() const { return frameGeometry(); }

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window system tells the frame's size only once the window is up,
  // on some systems only after the first show has been handled.
  FitBoundsToFrame();
  if (!bounds_fitted_to_frame_) QTimer::singleShot(0, this, [this] { FitBoundsToFrame(); });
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
  event->accept();
  // Closing the main window ends the program, as on the desktops this
  // program comes from; the exit command has saved before it closes.
  emit EndRequested(0);
}

void TForm1::FormShow() {
  // The tool window flag already keeps the program off the taskbar.
}

void TForm1::FormActivate() { update(); }

void TForm1::FormClose() {}

// ---- Calls ----

void TForm1::NMUDP1DataReceived(int NumberBytes, const std::string& FromIP, int /*Port*/) {
  if (!sender_filter_.Accepts(FromIP)) return;

  LineList& lines = Memo1->Lines();
  if (lines.Count() >= calllog::kListTrimIndex) {
    lines.Delete(calllog::kListTrimIndex);
    Memo1->ScrollToTop();
  }

  char buffer[calllog::kDatagramBytes];
  const int read = NMUDP1->ReadBuffer(buffer, static_cast<int>(sizeof buffer));
  const int count = std::clamp(std::min(read, NumberBytes), 0, static_cast<int>(sizeof buffer));
  const std::string text = calllog::DatagramText(buffer, static_cast<std::size_t>(count));

  const std::tm now = LocalNow();

  if (N7->isChecked()) CopyMasterPhoneBook();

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

std::string TForm1::LookUpName(std::string_view number) { return calllog::LookUpName(number); }

std::string TForm1::FormatNumber(std::string_view number) {
  return calllog::FormatNumber(number, FAreaNote);
}

std::string TForm1::FormatByAreaCode(std::string_view number) {
  return calllog::FormatByAreaCode(number, FAreaNote);
}

void TForm1::CopyMasterPhoneBook() {
  calllog::CopyMasterPhoneBook(FMasterDir, program_dir_ / calllog::kPhoneBookName);
}

// ---- Menus ----

void TForm1::N15Click() {
  // Hidden without a notification area, the window could not be brought back.
  if (TrayIcon::Available()) {
    hide();
  } else {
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
  settings::IniFile file(settings_file_);
  const QRect bounds = OuterBounds();
  FAutoCopy = N7->isChecked() ? 1 : 0;
  settings::WriteLoggerExit(file,
                            {.top = bounds.top(),
                             .left = bounds.left(),
                             .height = bounds.height(),
                             .width = bounds.width()},
                            FAutoCopy);
  TrayIcon1->Remove();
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
  emit EndRequested(0);
}

void TForm1::EndOnSignal() {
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

void TForm1::OnCommitDataRequest(QSessionManager& manager) {
  TMessage message{WM_QUERYENDSESSION, 0, {}, 0};
  Dispatch(message);
  if (message.Result == 0) manager.cancel();
}
