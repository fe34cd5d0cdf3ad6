// The reception monitor's window on a running main window, with real
// datagrams over loopback: opened from both menus, live while it is open,
// the counts, the last datagrams and the hints; closed it only hides; its
// place is kept in ringdex.ini.

#include "logger_fixture.h"

#include "common/ini_file.h"
#include "platform/cp932.h"
#include "platform/forms/controls.h"
#include "platform/forms/list_view.h"
#include "platform/forms/menu.h"
#include "ringdex/reception_monitor_form.h"
#include "support/form_driver.h"
#include "support/udp_port.h"

#include <cstdlib>

using logger_testing::LoggerTest;
using logger_testing::SendDatagram;
using logger_testing::WaitUntil;
using testing_support::ShownCellText;
using testing_support::ShownRowCount;
using testing_support::Sjis;

namespace {

// The parameter shares its name with the namespace. A name in front of :: is looked up among
// namespaces and types alone, so the call still reaches cp932::ToUtf8. Captions hold CP932 bytes
// and must pass through here before they are compared with this file's UTF-8 literals.
std::string Utf8(const std::string& cp932) { return cp932::ToUtf8(cp932); }

TEST_F(LoggerTest, MonitorShowsEachDatagramLiveWithItsOutcomeAndTheCounts) {
  // Refused: 127.0.0.2, where this system can send as another sender.
  const bool other_senders = testing_support::OtherLoopbackSendersArrive();
  WriteSettings(other_senders ? "ALLOWFROM=127.0.0.1\r\n" : "");
  TForm1& form = StartLogger();

  form.TrayMonitorItem->Click();
  TReceptionMonitorForm* monitor = form.MonitorForm();
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->Visible());
  EXPECT_EQ(Utf8(monitor->Caption()), "受信状況");
  EXPECT_EQ(Utf8(monitor->ListeningLabel->Caption()),
            "UDPポート " + std::to_string(port_) + " で待ち受けています");
  EXPECT_EQ(Utf8(monitor->HintLabels[0]->Caption()),
            "まだ何も受信していません。ルーターからのデータを待っています。");
  EXPECT_EQ(ShownRowCount(*monitor->DatagramList), 0u);

  // Neither the router's log line nor its line feed makes this a call: it has to end up in the
  // list as a datagram without the detect phrase.
  SendDatagram(port_, "<190>PP[01] Rejected at IN(1012) filter\n");
  const std::string call = logger_testing::CallDatagram("0300000001");
  SendDatagram(port_, call);
  std::size_t expected_rows = 2;
  // The refused datagram goes last, so it must become the top row, and the expected row count and
  // counts line grow with it.
  if (other_senders) {
    SendDatagram(port_, logger_testing::CallDatagram("0399999999"), "127.0.0.2");
    expected_rows = 3;
  }
  // Live: the open window takes the new datagrams in.
  ASSERT_TRUE(WaitUntil([&] { return ShownRowCount(*monitor->DatagramList) == expected_rows; }))
      << ShownRowCount(*monitor->DatagramList);

  const TListView& list = *monitor->DatagramList;
  // The newest datagram is in row 0. With the refused one present the call is in row 1 and the log
  // line in row 2; otherwise they are in rows 0 and 1.
  std::size_t row = 0;
  if (other_senders) {
    EXPECT_EQ(ShownCellText(list, row, 1), "127.0.0.2");
    EXPECT_EQ(ShownCellText(list, row, 3), "拒否");
    ++row;
  }
  EXPECT_EQ(ShownCellText(list, row, 1), "127.0.0.1");
  EXPECT_EQ(ShownCellText(list, row, 2), call);
  EXPECT_EQ(ShownCellText(list, row, 3), "着信");
  // Column 0 differs from run to run, so a leading digit is all that can be checked. The cast
  // keeps a byte above 0x7F from reaching isdigit as a negative value, which is undefined.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ShownCellText(list, row, 0)[0])));
  ++row;
  // A control byte is shown as its hex value in angle brackets: the line feed sent above reads
  // <0A>.
  EXPECT_EQ(ShownCellText(list, row, 2), "<190>PP[01] Rejected at IN(1012) filter<0A>");
  EXPECT_EQ(ShownCellText(list, row, 3), "検出文字列なし");

  const std::string counts = Utf8(monitor->CountsLabel->Caption());
  // Just the start is compared, which leaves room for text after the counts. The first number is
  // the sum of the others: 3 = 1 + 1 + 1 + 0.
  EXPECT_TRUE(counts.starts_with(other_senders
                                     ? "受信 3 件 / 着信 1 件 / 検出文字列なし 1 件 / 拒否 1 件 / 破棄 0 件"
                                     : "受信 2 件 / 着信 1 件 / 検出文字列なし 1 件 / 拒否 0 件 / 破棄 0 件"))
      << counts;
  EXPECT_EQ(Utf8(monitor->SendersLabel->Caption()),
            other_senders ? "拒否した送信元: 127.0.0.2" : "拒否した送信元: なし");
  // One accepted call is enough for the all-clear, even when another sender was refused.
  EXPECT_EQ(Utf8(monitor->HintLabels[0]->Caption()), "問題は見つかっていません。");

  // Closing only hides it; the menu brings the same window back.
  monitor->CloseButton->Click();
  EXPECT_FALSE(monitor->Visible());
  // Hiding the monitor must not count as a request to end the program.
  EXPECT_EQ(end_requests_, 0);
  form.MonitorItem->Click();
  // The same pointer means the form was kept, not built again, so pointers to it taken earlier
  // remain usable.
  EXPECT_EQ(form.MonitorForm(), monitor);
  EXPECT_TRUE(monitor->Visible());
  monitor->Close();
  EXPECT_FALSE(monitor->Visible());
}

TEST_F(LoggerTest, MonitorHintsAtTheDetectPhraseWhenDatagramsHoldNoCall) {
  // With this phrase an ISDN router's call no longer matches, although the same datagram counts as
  // a call under the default settings used above.
  WriteSettings("DETECT=SIP Call from\r\n");
  TForm1& form = StartLogger();
  form.MonitorItem->Click();
  TReceptionMonitorForm& monitor = *form.MonitorForm();
  SendDatagram(port_, logger_testing::CallDatagram("0300000001"));  // an ISDN router's call
  ASSERT_TRUE(WaitUntil([&] { return ShownRowCount(*monitor.DatagramList) == 1; }));
  EXPECT_EQ(ShownCellText(*monitor.DatagramList, 0, 3), "検出文字列なし");
  // The new row does not prove that the hint has been redrawn too, so the hint gets a wait of its
  // own.
  EXPECT_TRUE(WaitUntil([&] {
    return Utf8(monitor.HintLabels[0]->Caption()) ==
           "データは届いていますが、検出文字列「SIP Call from」を含むものがありません。";
  })) << Utf8(monitor.HintLabels[0]->Caption());
}

TEST_F(LoggerTest, MonitorShowsThePortProblemWhileThePortIsHeld) {
  // The port must be taken before the logger starts, or its first attempt to open it would
  // succeed. The pointer lets the test give the port back halfway.
  auto holder = std::make_unique<testing_support::UdpSocket>(port_);
  WriteSettings();
  // Standard error is captured from before the start until the end of the test, and the text is
  // then dropped, so it stays out of the test's own output.
  testing::internal::CaptureStderr();
  TForm1& form = StartLogger();
  form.MonitorItem->Click();
  TReceptionMonitorForm& monitor = *form.MonitorForm();
  EXPECT_EQ(Utf8(monitor.ListeningLabel->Caption()),
            "UDPポート " + std::to_string(port_) + " を開けません: 他のプログラムが使用中です");
  EXPECT_TRUE(Utf8(monitor.HintLabels[0]->Caption()).starts_with("UDPポートが開くまで受信できません。"));
  holder.reset();
  // Nothing is clicked after the port is free: the logger has to open it on its own retry. Three
  // retry periods leave room for a slow machine.
  EXPECT_TRUE(
      WaitUntil([&] { return Utf8(monitor.ListeningLabel->Caption()).ends_with(" で待ち受けています"); },
                3 * TForm1::kPortRetryMs))
      << Utf8(monitor.ListeningLabel->Caption());
  testing::internal::GetCapturedStderr();
}

// The frame's centre, within the pixel that halving an odd size loses.
bool CentredOnTheScreen(const TForm& form) {
  // For a screen centre of 960, a frame 301 wide at Left 809 gives 809 + 150 = 959, because 301 /
  // 2 drops the half. That is one off and still counts as centred.
  const TRect frame = form.Bounds();
  const TPoint centre = testing_support::ScreenCentre();
  return std::abs(frame.Left + frame.Width / 2 - centre.X) <= 1 &&
         std::abs(frame.Top + frame.Height / 2 - centre.Y) <= 1;
}

TEST_F(LoggerTest, MonitorIsCentredFirstThenWhereItWasAndItsBoundsAreWrittenAtTheEnd) {
  WriteSettings();
  TForm1& first = StartLogger();
  first.N13->Click();
  ASSERT_EQ(end_requests_, 1);
  // Never shown: nothing of it is written.
  EXPECT_EQ(SettingsText().find("[MONITOR]"), std::string::npos) << SettingsText();

  // Each StartLogger here works on the same settings file, so a later start reads what the earlier
  // one wrote when it ended.
  TForm1& second = StartLogger();
  second.MonitorItem->Click();
  TReceptionMonitorForm& monitor = *second.MonitorForm();
  EXPECT_TRUE(CentredOnTheScreen(monitor)) << monitor.Bounds().Left << "," << monitor.Bounds().Top;
  testing_support::DragFrameTo(monitor, {70, 50});
  const TRect dragged = monitor.Bounds();
  // If the drag had no effect, the third start would show the centred place anyway and the
  // comparison at the end would prove nothing.
  ASSERT_FALSE(CentredOnTheScreen(monitor)) << "not dragged";
  second.N13->Click();
  ASSERT_EQ(end_requests_, 2);
  // The file is read after N13 has ended the run, when the bounds are written. The default of -1
  // makes a missing key fail the comparison.
  const settings::IniFile file(SettingsPath());
  EXPECT_EQ(file.ReadInteger("MONITOR", "T", -1), dragged.Top);
  EXPECT_EQ(file.ReadInteger("MONITOR", "L", -1), dragged.Left);
  EXPECT_EQ(file.ReadInteger("MONITOR", "H", -1), dragged.Height);
  EXPECT_EQ(file.ReadInteger("MONITOR", "W", -1), dragged.Width);

  TForm1& third = StartLogger();
  third.MonitorItem->Click();
  EXPECT_EQ(third.MonitorForm()->Bounds(), dragged);
}

}  // namespace
