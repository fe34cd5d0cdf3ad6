// The main window's start-up from the settings file, its menus, and the
// per-call phone book refresh.

#include "logger_fixture.h"

#include "common/ini_file.h"
#include "platform/cp932.h"
#include "platform/memo.h"
#include "platform/qt_text.h"
#include "platform/udp_receiver.h"
#include "ringdex/texts.h"

#include <sys/stat.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUdpSocket>

using logger_testing::LoggerTest;
using logger_testing::WaitUntil;
using testing_support::Sjis;

namespace {

// Starts the main window from various settings files and checks what the user then finds: bounds,
// menus, fonts, list and port. Settings and history are written before StartLogger, and what is
// saved is read back only after the menu item N13 has asked for the end. Two tests go on while the
// window runs: one frees a port that was held and waits for the window to take it, the other
// switches the per-call phone book copy on and off and watches the file. Tables of StartCase and
// MenuItem hold the expected values.
struct StartCase {
  const char* name;
  bool settings_file;          // false: no ringdex.ini at all
  std::string ini;             // after the fixture's SERVERPORT line
  QRect outer_bounds;          // left, top, width, height
  bool phone_book_menu;        // N1 enabled
  bool per_call_refresh;       // N7 checked
  int autocopy_written;        // DIC AUTOCPY after the orderly end
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartUp : public LoggerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, AppliesTheSettingsAndWritesBoundsAndOptionAtTheEnd) {
  const StartCase& c = GetParam();
  // The case without a file leaves the folder as the fixture made it, so the window has to start
  // on its defaults, port 514 among them.
  if (c.settings_file) WriteSettings(c.ini);
  TForm1& form = StartLogger();

  EXPECT_EQ(form.OuterBounds(), c.outer_bounds);
  EXPECT_EQ(form.N1->menuAction()->isEnabled(), c.phone_book_menu);
  EXPECT_EQ(form.N7->isChecked(), c.per_call_refresh);
  EXPECT_EQ(form.NMUDP1->LocalPort(), c.settings_file ? port_ : 514);
  // Port 514 lies below 1024, where an ordinary Linux user may not bind, so the case without a
  // file demands nothing about message boxes.
  if (c.settings_file) {
    EXPECT_TRUE(boxes_.empty());
  }

  // Bounds and option are saved in the course of the orderly end, so the file is opened only after
  // this.
  form.N13->trigger();
  ASSERT_EQ(end_requests_, 1);
  const settings::IniFile file(SettingsPath());
  // The default of -1 is no expected value in the table, so a key that was not written fails the
  // comparison instead of passing as 0.
  EXPECT_EQ(file.ReadInteger("POS", "T", -1), c.outer_bounds.top());
  EXPECT_EQ(file.ReadInteger("POS", "L", -1), c.outer_bounds.left());
  EXPECT_EQ(file.ReadInteger("POS", "H", -1), c.outer_bounds.height());
  EXPECT_EQ(file.ReadInteger("POS", "W", -1), c.outer_bounds.width());
  EXPECT_EQ(file.ReadInteger("DIC", "AUTOCPY", -1), c.autocopy_written);
}

// The per-call refresh needs both a master folder and exactly 1: a 1 without a folder and a 2 with
// one are each written back as 0. In the last case T=40, L=30, H=260, W=520 become QRect(30, 40,
// 520, 260), since QRect takes left, top, width, height.
INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, StartUp,
    ::testing::Values(
        StartCase{"NoSettingsFile", false, "", QRect(0, 0, 418, 180), false, false, 0},
        StartCase{"AutoCopyOneWithoutMasterFolder", true, "[DIC]\r\nDIR=\r\nAUTOCPY=1\r\n",
                  QRect(0, 0, 418, 180), false, false, 0},
        StartCase{"AutoCopyTwoWithMasterFolder", true, "[DIC]\r\nDIR=/srv/master\r\nAUTOCPY=2\r\n",
                  QRect(0, 0, 418, 180), true, false, 0},
        StartCase{"AutoCopyOneWithMasterFolder", true, "[DIC]\r\nDIR=/srv/master\r\nAUTOCPY=1\r\n",
                  QRect(0, 0, 418, 180), true, true, 1},
        StartCase{"StoredPosition", true, "[POS]\r\nT=40\r\nL=30\r\nH=260\r\nW=520\r\n",
                  QRect(30, 40, 520, 260), false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoggerTest, PortHeldByAnotherProgramIsToldAfterTheStartAndSignalledUntilItOpens) {
  // Held by pointer so that the port can be given back in the middle of the test.
  auto holder = std::make_unique<QUdpSocket>();
  // DontShareAddress keeps the window's own bind from succeeding beside this one.
  ASSERT_TRUE(holder->bind(QHostAddress::AnyIPv4, static_cast<quint16>(port_),
                           QAbstractSocket::DontShareAddress));
  testing_support::WriteBytes(work_dir_ / "history.txt", "older line\r\n");
  WriteSettings("[DIC]\r\nDIR=/srv/master\r\nAUTOCPY=1\r\n");
  const std::string problem =
      Sjis("UDPポート " + std::to_string(port_) + " を開けません: 他のプログラムが使用中です");

  // Capturing begins before the start, so a report written too early would be caught as well.
  testing::internal::CaptureStderr();
  TForm1& form = StartLogger();
  // The start has completed before anything is told.
  EXPECT_EQ(ListLines().size(), 2u);
  EXPECT_TRUE(form.N7->isChecked());
  EXPECT_TRUE(form.N1->menuAction()->isEnabled());
  EXPECT_FALSE(form.NMUDP1->IsBound());
  // The condition never holds, so this just runs the event loop for 200 ms and its result is of no
  // interest. The report comes out of that loop, after StartLogger has returned.
  WaitUntil([] { return false; }, 200);  // the loop runs
  const std::string told = testing::internal::GetCapturedStderr();

  // Without a display nobody could close a box: standard error is the report.
  EXPECT_TRUE(boxes_.empty());
  // The problem text is CP932 while standard error gets UTF-8, hence the conversion. The report
  // ends in a full stop, the window title does not.
  EXPECT_NE(told.find(cp932::ToUtf8(problem + ".")), std::string::npos) << told;
  // No tray here: the window title carries the lasting sign.
  EXPECT_EQ(form.windowTitle(), ToQString("Yobelo - " + problem));

  holder.reset();
  // Nobody tells the window that the port is free; it finds out at its next try. Three retry
  // periods leave room for a slow machine.
  ASSERT_TRUE(WaitUntil([&] { return form.NMUDP1->IsBound(); }, 3 * TForm1::kPortRetryMs));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Yobelo"));
  // A call that arrives shows that the late opening also receives, beyond merely being bound.
  ReceiveCall("0300000001");
}

struct MenuItem {
  const char* name;
  // A pointer to member names the item without a window, and form.*m.item below picks it out of
  // the running one.
  QAction* TForm1::*item;
  const char* caption;
  bool checkable;
};

TEST_F(LoggerTest, MenusCarryTheirCaptionsInOrderWithoutAccelerators) {
  // Without a master folder the phone book menu is disabled, so one is set for the checks that the
  // items are enabled.
  WriteSettings("[DIC]\r\nDIR=/srv/master\r\n");
  TForm1& form = StartLogger();

  const std::vector<MenuItem> items = {
      {"N8", &TForm1::N8, "<一覧を非表示にする>", false},
      {"N2", &TForm1::N2, "電話帳データ手動更新", false},
      {"N7", &TForm1::N7, "着信があるたび電話帳データ更新", true},
      {"N4", &TForm1::N4, "電話帳検索", false},
      {"N5", &TForm1::N5, "バージョン情報", false},
      {"N11", &TForm1::N11, "一覧の表示", false},
      {"N13", &TForm1::N13, "プログラム終了", false},
  };
  for (const MenuItem& m : items) {
    SCOPED_TRACE(m.name);
    QAction* action = form.*m.item;
    // text() would include an "&" that marks an accelerator, so equality with the plain caption
    // also rules that out.
    EXPECT_EQ(action->text(), QString::fromUtf8(m.caption));
    EXPECT_EQ(action->isCheckable(), m.checkable);
    EXPECT_TRUE(action->isEnabled());
  }
  EXPECT_EQ(form.N1->title(), QString::fromUtf8("電話帳設定"));
  EXPECT_EQ(form.N10->title(), QString::fromUtf8("情報"));

  const QList<QAction*> bar = form.MainMenu1->actions();
  // More than three entries are allowed, because without a notification area the bar also carries
  // the pop-up's items. Fewer must stop the test before the indexing.
  ASSERT_GE(bar.size(), 3);
  EXPECT_EQ(bar[0], form.N8);
  // A menu stands in its bar as its menuAction(), so that is what is compared.
  EXPECT_EQ(bar[1], form.N1->menuAction());
  EXPECT_EQ(bar[2], form.N10->menuAction());
  EXPECT_EQ(form.N1->actions(), (QList<QAction*>{form.N2, form.N7, form.N3, form.N4}));
  EXPECT_TRUE(form.N3->isSeparator());
  EXPECT_EQ(form.N10->actions(), QList<QAction*>{form.N5});
  EXPECT_EQ(form.PopupMenu1->actions(), (QList<QAction*>{form.N11, form.N12, form.N13}));
  EXPECT_TRUE(form.N12->isSeparator());
}

TEST_F(LoggerTest, WindowHasItsCaptionJapaneseFontsAndNoCloseButton) {
  WriteSettings();
  TForm1& form = StartLogger();

  EXPECT_EQ(form.windowTitle(), QStringLiteral("Yobelo"));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  // This hint joins the minimise and maximise bits, so either one alone would fail the check.
  EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
  // families() lists what was asked for, whether or not the font is installed, and value(0) gives
  // an empty string for an empty list.
  EXPECT_EQ(form.font().families().value(0), QString::fromUtf8("ＭＳ Ｐゴシック"));
  EXPECT_EQ(form.Memo1->font().families().value(0), QString::fromUtf8("ＭＳ ゴシック"));
  EXPECT_EQ(form.Memo1->font().pixelSize(), 12);
  EXPECT_TRUE(form.Memo1->isReadOnly());
  EXPECT_EQ(form.centralWidget()->findChild<TMemo*>(), form.Memo1);
}

TEST_F(LoggerTest, StartMarkerOpensTheListUnlessTheDebugFlagIsSet) {
  testing_support::WriteBytes(work_dir_ / "history.txt", "older line\r\n");
  WriteSettings();
  StartLogger();
  ASSERT_EQ(ListLines().size(), 2u);
  EXPECT_TRUE(ListLines()[0].ends_with(texts::kStartMarker));
  EXPECT_EQ(ListLines()[1], "older line");

  // A negative value counts as set, just as the 1 used in other tests does.
  WriteSettings("[DEBUG]\r\nFLAG=-1\r\n");
  StartLogger();
  EXPECT_EQ(ListLines(), std::vector<std::string>{"older line"});
}

TEST_F(LoggerTest, PerCallRefreshChosenTwiceIsAsBeforeAndDecidesTheCopyAtTheNextDatagram) {
  testing_support::TempDir master;
  testing_support::WriteBytes(master / "teldic.txt", "0312345678,A\n");
  WriteSettings("[DIC]\r\nDIR=" + master.path().string() + "\r\nAUTOCPY=0\r\n");
  TForm1& form = StartLogger();
  // The copy goes into the program's folder, not the working folder where the history lies.
  const auto copy = program_dir_ / "teldic.txt";

  form.N7->trigger();
  EXPECT_TRUE(form.N7->isChecked());
  form.N7->trigger();
  EXPECT_FALSE(form.N7->isChecked());

  // Off: a datagram copies nothing.
  logger_testing::SendDatagram(port_, "not a call");
  // The datagram before leaves no line, so this call's arrival shows that both have been handled
  // before the file is looked for.
  ReceiveCall("0300000001");
  EXPECT_FALSE(std::filesystem::exists(copy));

  // On: even a datagram that is not a call refreshes the copy first.
  form.N7->trigger();
  logger_testing::SendDatagram(port_, "not a call");
  ASSERT_TRUE(logger_testing::WaitUntil([&] { return std::filesystem::exists(copy); }));
  // The master's bare "\n" has become "\r\n", so the copy is not byte for byte the same.
  EXPECT_EQ(testing_support::ReadBytes(copy), "0312345678,A\r\n");

  // Nothing changed since: the next datagrams leave the copy as it is (a copy
  // would put a new file in its place); a changed master is copied at once.
  const auto copy_inode = [&] {
    // A file put in place of another has its own inode, so an equal number shows that no new copy
    // was made, which equal contents could not.
    struct stat st {};
    ::stat(copy.c_str(), &st);
    return st.st_ino;
  };
  const auto first = copy_inode();
  ReceiveCall("0300000002");
  EXPECT_EQ(copy_inode(), first);
  // The new text is 13 bytes long like the old one, so the size alone would not give the change
  // away.
  testing_support::WriteBytes(master / "teldic.txt", "0300000003,B\n");
  ReceiveCall("0300000003");
  // There is no wait here: the copy is made before the call gets its line, so it is complete once
  // ReceiveCall returns.
  EXPECT_EQ(testing_support::ReadBytes(copy), "0300000003,B\r\n");
}

}  // namespace
