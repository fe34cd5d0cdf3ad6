// What the main window is on Qt: its window flags, fonts and layout, the
// menus as Qt's actions, the tray icon's own clicks, and the session's quit
// request as Qt delivers it.

#include "logger_fixture.h"

#include "common/ini_file.h"
#include "platform/forms/memo.h"
#include "platform/forms/menu.h"
#include "platform/forms/tray_icon.h"
#include "ringdex/texts.h"
#include "support/form_driver.h"
#include "platform/qt/qt_text.h"
#include "support/qt_widget.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <iostream>

using logger_testing::HistoryLines;
using logger_testing::LoggerTest;
using logger_testing::OrderlyEnd;

namespace {

TEST_F(LoggerTest, WindowHasItsCaptionJapaneseFontsAndNoCloseButton) {
  WriteSettings();
  TForm1& form = StartLogger();

  EXPECT_EQ(form.Caption(), "Yobelo");
  const QWidget& window = *testing_support::QtWidget(&form);
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
  EXPECT_EQ(window.font().families().value(0), QString::fromUtf8("ＭＳ Ｐゴシック"));
  const auto* memo = testing_support::QtWidget<QPlainTextEdit>(form.Memo1);
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->font().families().value(0), QString::fromUtf8("ＭＳ ゴシック"));
  EXPECT_EQ(memo->font().pixelSize(), 12);
  EXPECT_TRUE(memo->isReadOnly());
  // The call list fills the client area.
  EXPECT_EQ(memo->parentWidget(), qt_forms::ClientOf(form));
  EXPECT_EQ(memo->parentWidget()->layout()->indexOf(const_cast<QPlainTextEdit*>(memo)), 0);
}
// A history file without line breaks is one line of megabytes, which the
// text control would lay out for minutes: the window shows the line's start,
// cut, and the list keeps every byte of it for the next write.
TEST_F(LoggerTest, AHistoryLineOfMegabytesShowsItsStartWhileTheListKeepsItWhole) {
  WriteSettings("[DEBUG]\r\nFLAG=1\r\n");
  // No space either, where a line could wrap: 14 bytes, 10 characters.
  const std::string piece = testing_support::Sjis("031234山田商店");
  std::string line;
  while (line.size() < (std::size_t{3} << 20)) line += piece;
  testing_support::WriteBytes(work_dir_ / "history.txt", line);

  const auto started = std::chrono::steady_clock::now();
  TForm1& form = StartLogger();
  form.Show();
  auto* memo = testing_support::QtWidget<QPlainTextEdit>(form.Memo1);
  ASSERT_NE(memo, nullptr);
  memo->repaint();
  QCoreApplication::processEvents();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::cout << "Start and first paint with a history line of " << line.size() << " bytes: " << took.count()
            << " ms" << std::endl;

  ASSERT_EQ(form.Memo1->Lines().Count(), 1u);
  EXPECT_TRUE(form.Memo1->Lines()[0] == line) << "the list lost bytes of the line";
  std::string start;
  for (std::size_t chars = 0; chars < TMemo::kMaxShownChars; chars += 10) start += piece;
  EXPECT_EQ(memo->document()->blockCount(), 1);
  EXPECT_EQ(memo->document()->firstBlock().text(), ToQString(start) + QChar(0x2026));
}

TEST_F(LoggerTest, MenuItemsAreQtActionsShowingTheirCaptionsWithoutAccelerators) {
  WriteSettings("[DIC]\r\nDIR=/srv/master\r\n");
  TForm1& form = StartLogger();
  const std::pair<TMenuItem*, const char*> captions[] = {
      {form.N8, "<一覧を非表示にする>"}, {form.N2, "電話帳データ手動更新"},
      {form.N7, "着信があるたび電話帳データ更新"}, {form.N11, "一覧の表示"},
      {form.N13, "プログラム終了"},
  };
  for (const auto& [item, caption] : captions) {
    SCOPED_TRACE(caption);
    // Qt shows the caption as it is: no character of it marks an accelerator.
    const QAction* action = item->GetImpl()->action;
    EXPECT_EQ(action->text(), QString::fromUtf8(caption));
    EXPECT_EQ(action->text().remove(u'&'), action->text());
  }
}

// The left click shows the list; on the right button the toolkit or the
// tray shows the tray menu, which is the icon's context menu, and the form
// opens no second one.
TEST_F(LoggerTest, ToolkitClicksOnTheIconShowTheListAndTheTrayMenuOnce) {
  WriteSettings();
  TForm1& form = StartLogger();
  form.TrayIcon1->GetImpl()->Activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.TrayIcon1->GetImpl()->icon->contextMenu(), form.PopupMenu1->GetImpl()->menu.data());
  const std::optional<TPoint> opened = testing_support::PopupOpenedBy(
      *form.PopupMenu1, [&] { form.TrayIcon1->GetImpl()->Activated(QSystemTrayIcon::Context); });
  EXPECT_FALSE(opened.has_value());
}

// Without a notification area the bar carries the tray menu's two items too:
// at the default width the bar's own three and those two stand on the bar
// itself, none in Qt's extension ("››") at its right end. The journal's item
// comes last: the bar is too narrow for all six, and it is the one Qt moves
// into the extension.
TEST_F(LoggerTest, AtTheDefaultWidthWithoutATrayEveryMenuBarItemStandsOnTheBar) {
  if (TTrayIcon::Available()) GTEST_SKIP() << "this desktop has a notification area";
  WriteSettings();
  TForm1& form = StartLogger();
  form.Show();
  ASSERT_EQ(form.Bounds().Width, 418);
  QCoreApplication::processEvents();
  const auto* window = static_cast<const QMainWindow*>(testing_support::QtWidget(&form));
  QMenuBar* bar = window->menuBar();
  const auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(extension, nullptr);
  const QList<QAction*> actions = bar->actions();
  ASSERT_EQ(actions.size(), 6);
  EXPECT_EQ(actions.back()->text(), ToQString(texts::kMenuJournal));
  for (QAction* action : actions.first(5)) {
    SCOPED_TRACE(action->text().toStdString());
    const QRect item = bar->actionGeometry(action);
    EXPECT_FALSE(item.isEmpty());
    EXPECT_TRUE(bar->rect().contains(item)) << item.right() << " past " << bar->rect().right();
  }
  // Where the journal's item does not fit, the extension holds it.
  const QRect journal = bar->actionGeometry(actions.back());
  EXPECT_EQ(extension->isVisible(), journal.isEmpty() || !bar->rect().contains(journal));
}

// The session manager ends the program with Qt's quit request, which closes
// every window: the orderly end comes first, and the close then ends the run.
TEST_F(OrderlyEnd, QuitRequestOfTheSessionRunsTheOrderlyEndOnce) {
  TForm1& form = StartWithOneCall();
  form.Show();
  QTimer::singleShot(0, [] {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
  });
  QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });  // a refused quit fails, not hangs

  EXPECT_EQ(QCoreApplication::exec(), 0);
  // Qt posts one more quit while the loop ends; left waiting, the next
  // test's loop would take it as the session's quit for its own logger.
  QCoreApplication::removePostedEvents(qApp, QEvent::Quit);

  EXPECT_FALSE(form.TrayIcon1->IsAdded());
  const std::vector<std::string> history = HistoryLines(HistoryFile());
  ASSERT_EQ(history.size(), 3u);
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker));
  EXPECT_EQ(settings::IniFile(SettingsPath()).ReadInteger("DIC", "AUTOCPY", -1), 1);
}
// The About box open, as modal as a box can be, when the session manager
// ends the program: the box gives way, the orderly end runs, the run ends.
TEST_F(OrderlyEnd, QuitRequestOfTheSessionWithTheAboutBoxOpenRunsTheOrderlyEndAndEnds) {
  TForm1& form = StartWithOneCall();
  form.Show();
  QTimer::singleShot(0, [&] { form.N5->Click(); });  // its own loop runs from here on
  QTimer opened;
  QObject::connect(&opened, &QTimer::timeout, [&] {
    if (!QApplication::activeModalWidget()) return;
    opened.stop();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
  });
  opened.start(20);
  QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });  // a refused quit fails, not hangs

  EXPECT_EQ(QCoreApplication::exec(), 0);
  QCoreApplication::removePostedEvents(qApp, QEvent::Quit);

  EXPECT_FALSE(opened.isActive()) << "the About box never opened";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(form.TrayIcon1->IsAdded());
  const std::vector<std::string> history = HistoryLines(HistoryFile());
  ASSERT_EQ(history.size(), 3u);
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker));
}
}  // namespace

