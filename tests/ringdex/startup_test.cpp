// The main window's start-up from the settings file, its menus, and the
// per-call phone book refresh.

#include "logger_fixture.h"

#include "common/ini_file.h"
#include "platform/cp932.h"
#include "platform/forms/application.h"
#include "platform/forms/memo.h"
#include "platform/forms/menu.h"
#include "platform/forms/tray_icon.h"
#include "platform/forms/udp_receiver.h"
#include "ringdex/texts.h"
#include "support/file_identity.h"
#include "support/udp_port.h"

#include <memory>
#include <vector>

using logger_testing::LoggerTest;
using logger_testing::WaitUntil;
using testing_support::Sjis;

namespace {

struct StartCase {
  const char* name;
  bool settings_file;          // false: no ringdex.ini at all
  std::string ini;             // after the fixture's SERVERPORT line
  TRect outer_bounds;          // left, top, width, height
  bool phone_book_menu;        // N1 enabled
  bool per_call_refresh;       // N7 checked
  int autocopy_written;        // DIC AUTOCPY after the orderly end
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartUp : public LoggerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, AppliesTheSettingsAndWritesBoundsAndOptionAtTheEnd) {
  const StartCase& c = GetParam();
  if (c.settings_file) WriteSettings(c.ini);
  TForm1& form = StartLogger();

  EXPECT_EQ(form.Bounds(), c.outer_bounds);
  EXPECT_EQ(form.N1->Enabled(), c.phone_book_menu);
  EXPECT_EQ(form.N7->Checked(), c.per_call_refresh);
  EXPECT_EQ(form.NMUDP1->LocalPort(), c.settings_file ? port_ : 514);
  if (c.settings_file) {
    EXPECT_TRUE(boxes_.empty());
  }

  form.N13->Click();
  ASSERT_EQ(end_requests_, 1);
  const settings::IniFile file(SettingsPath());
  EXPECT_EQ(file.ReadInteger("POS", "T", -1), c.outer_bounds.Top);
  EXPECT_EQ(file.ReadInteger("POS", "L", -1), c.outer_bounds.Left);
  EXPECT_EQ(file.ReadInteger("POS", "H", -1), c.outer_bounds.Height);
  EXPECT_EQ(file.ReadInteger("POS", "W", -1), c.outer_bounds.Width);
  EXPECT_EQ(file.ReadInteger("DIC", "AUTOCPY", -1), c.autocopy_written);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, StartUp,
    ::testing::Values(
        StartCase{"NoSettingsFile", false, "", TRect{0, 0, 418, 180}, false, false, 0},
        StartCase{"AutoCopyOneWithoutMasterFolder", true, "[DIC]\r\nDIR=\r\nAUTOCPY=1\r\n",
                  TRect{0, 0, 418, 180}, false, false, 0},
        StartCase{"AutoCopyTwoWithMasterFolder", true, "[DIC]\r\nDIR=/srv/master\r\nAUTOCPY=2\r\n",
                  TRect{0, 0, 418, 180}, true, false, 0},
        StartCase{"AutoCopyOneWithMasterFolder", true, "[DIC]\r\nDIR=/srv/master\r\nAUTOCPY=1\r\n",
                  TRect{0, 0, 418, 180}, true, true, 1},
        StartCase{"StoredPosition", true, "[POS]\r\nT=40\r\nL=30\r\nH=260\r\nW=520\r\n",
                  TRect{30, 40, 520, 260}, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoggerTest, PortHeldByAnotherProgramIsReportedAfterTheStartAndShownUntilItOpens) {
  auto holder = std::make_unique<testing_support::UdpSocket>(port_);
  testing_support::WriteBytes(work_dir_ / "history.txt", "older line\r\n");
  WriteSettings("[DIC]\r\nDIR=/srv/master\r\nAUTOCPY=1\r\n");
  const std::string problem =
      Sjis("UDPポート " + std::to_string(port_) + " を開けません: 他のプログラムが使用中です");

  testing::internal::CaptureStderr();
  TForm1& form = StartLogger();
  // The start has completed before anything is reported.
  EXPECT_EQ(ListLines().size(), 2u);
  EXPECT_TRUE(form.N7->Checked());
  EXPECT_TRUE(form.N1->Enabled());
  EXPECT_FALSE(form.NMUDP1->IsBound());
  WaitUntil([] { return false; }, 200);  // the loop runs
  const std::string reported = testing::internal::GetCapturedStderr();

  // Reported on standard error, and in a box that waits for nobody where someone
  // can see one (without a display nobody could close it).
  EXPECT_NE(reported.find(cp932::ToUtf8(problem + ".")), std::string::npos) << reported;
  if (application::HasDisplay()) {
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, problem + ".");
    EXPECT_EQ(boxes_[0].icon, message_box::Icon::Error);
  } else {
    EXPECT_TRUE(boxes_.empty());
  }
  // The lasting status: the tray icon's tip, or the window title where there
  // is no tray.
  const auto status = [&] { return TTrayIcon::Available() ? form.TrayIcon1->Tip() : form.Caption(); };
  EXPECT_EQ(status(), "Yobelo - " + problem);

  holder.reset();
  ASSERT_TRUE(WaitUntil([&] { return form.NMUDP1->IsBound(); }, 3 * TForm1::kPortRetryMs));
  EXPECT_EQ(status(), "Yobelo");
  EXPECT_EQ(form.Caption(), "Yobelo");
  ReceiveCall("0300000001");
}

TEST_F(LoggerTest, MenusCarryTheirCaptionsInOrderWithoutAccelerators) {
  WriteSettings("[DIC]\r\nDIR=/srv/master\r\n");
  TForm1& form = StartLogger();

  using Items = std::vector<TMenuItem*>;
  // The journal's item after 情報 (without a notification area the tray
  // menu's items come between them).
  Items bar = form.MainMenu1->Items().Items();
  std::erase_if(bar, [&](TMenuItem* item) { return item == form.BarShowItem() || item == form.BarEndItem(); });
  EXPECT_EQ(bar, (Items{form.N8, form.N1, form.N10, form.JournalItem}));
  EXPECT_EQ(form.N1->Items(), (Items{form.N2, form.N7, form.N3, form.N4}));
  EXPECT_EQ(form.N10->Items(), (Items{form.N5, form.MonitorItem}));
  EXPECT_EQ(form.PopupMenu1->Items().Items(),
            (Items{form.N11, form.TrayMonitorItem, form.JournalTrayItem, form.N12, form.N13}));
  EXPECT_TRUE(form.N3->IsSeparator());
  EXPECT_TRUE(form.N12->IsSeparator());

  const std::pair<TMenuItem*, const char*> captions[] = {
      {form.N8, "<一覧を非表示にする>"}, {form.N1, "電話帳設定"},
      {form.N2, "電話帳データ手動更新"}, {form.N7, "着信があるたび電話帳データ更新"},
      {form.N4, "電話帳検索"},           {form.N10, "情報"},
      {form.N5, "バージョン情報"},       {form.N11, "一覧の表示"},
      {form.N13, "プログラム終了"},       {form.MonitorItem, "受信状況"},
      {form.TrayMonitorItem, "受信状況"}, {form.JournalItem, "着信記録"},
      {form.JournalTrayItem, "着信記録"},
  };
  for (const auto& [item, caption] : captions) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(item->Caption(), Sjis(caption));
    EXPECT_TRUE(item->Enabled());
    EXPECT_FALSE(item->Checked());
  }
}

TEST_F(LoggerTest, StartMarkerOpensTheListUnlessTheDebugFlagIsSet) {
  testing_support::WriteBytes(work_dir_ / "history.txt", "older line\r\n");
  WriteSettings();
  StartLogger();
  ASSERT_EQ(ListLines().size(), 2u);
  EXPECT_TRUE(ListLines()[0].ends_with(texts::kStartMarker));
  EXPECT_EQ(ListLines()[1], "older line");

  WriteSettings("[DEBUG]\r\nFLAG=-1\r\n");
  StartLogger();
  EXPECT_EQ(ListLines(), std::vector<std::string>{"older line"});
}

TEST_F(LoggerTest, PerCallRefreshChosenTwiceIsAsBeforeAndDecidesTheCopyAtTheNextDatagram) {
  testing_support::TempDir master;
  testing_support::WriteBytes(master / "teldic.txt", "0312345678,A\n");
  WriteSettings("[DIC]\r\nDIR=" + master.path().string() + "\r\nAUTOCPY=0\r\n");
  TForm1& form = StartLogger();
  const auto copy = program_dir_ / "teldic.txt";

  form.N7->Click();
  EXPECT_TRUE(form.N7->Checked());
  form.N7->Click();
  EXPECT_FALSE(form.N7->Checked());

  // Off: a datagram copies nothing.
  logger_testing::SendDatagram(port_, "not a call");
  ReceiveCall("0300000001");
  EXPECT_FALSE(std::filesystem::exists(copy));

  // On: even a datagram that is not a call refreshes the copy first.
  form.N7->Click();
  logger_testing::SendDatagram(port_, "not a call");
  ASSERT_TRUE(logger_testing::WaitUntil([&] { return std::filesystem::exists(copy); }));
  EXPECT_EQ(testing_support::ReadBytes(copy), "0312345678,A\r\n");

  // Nothing changed since: the next datagrams leave the copy as it is (a copy
  // would put a new file in its place); a changed master is copied at once.
  const auto first = testing_support::FileIdentity(copy);
  ASSERT_NE(first, 0u);
  ReceiveCall("0300000002");
  EXPECT_EQ(testing_support::FileIdentity(copy), first);
  // (Of another size: a file's time is kept to the second on some systems,
  // and this change comes within the second.)
  testing_support::WriteBytes(master / "teldic.txt", "0300000003,BC\n");
  ReceiveCall("0300000003");
  EXPECT_EQ(testing_support::ReadBytes(copy), "0300000003,BC\r\n");
}

}  // namespace
