// Shows the logger's journal window on a real X display (the screenshot
// test runs this under Xvfb with a window manager), over a journal of two
// years' files and a call that arrives while it is open, and saves what the
// X server shows of the window, its frame included, as a PNG.
//
// Usage: journal_screenshot OUTPUT.png

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/list_view.h"
#include "platform/qt/qt_impl.h"
#include "ringdex/Unit1.h"
#include "ringdex/journal_form.h"
#include "ringdex/texts.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"
#include "support/udp_port.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <iostream>

namespace {

using testing_support::Sjis;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

const char kHeader[] = "日付,時刻,電話番号,名前,地域\r\n";

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: journal_screenshot OUTPUT.png\n";
    return 2;
  }
  QTemporaryDir program, work;
  const int port = testing_support::FreeUdpPort();
  WriteBytes(
      program.filePath("ringdex.ini").toStdString(),
      "[SYSTEM]\r\nSERVERPORT=" + std::to_string(port) + "\r\n[JOURNAL]\r\nT=0\r\nL=0\r\nH=300\r\nW=640\r\n");
  WriteBytes(work.filePath("teldic.txt").toStdString(), Sjis("0312345678,山田商店\r\n"));
  WriteBytes(work.filePath("calls-2024.csv").toStdString(),
             Sjis(std::string(kHeader) + "2024/12/27,16:45:10,06-6123-4567,\"大阪支店, 営業部\",\r\n"
                                         "2024/12/28,10:02:33,045-671-2345,,固定電話 横浜局\r\n"));
  WriteBytes(work.filePath("calls-2025.csv").toStdString(),
             Sjis(std::string(kHeader) + "2025/01/06,09:12:40,0120-555-666,,\r\n"
                                         "2025/01/06,11:30:05,090-1111-2222,佐藤様(携帯),\r\n"
                                         "2025/01/07,14:03:27,非通知/表示圏外/公衆電話,,\r\n"));
  QDir::setCurrent(work.path());

  application::SetTitle(texts::kProductTitle);
  TForm1 form(program.filePath("ringdex.ini").toStdString(), program.path().toStdString());
  form.JournalItem->Click();
  TJournalForm& journal = *form.JournalForm();
  QWidget& window = *qt_forms::WidgetOf(journal);

  // A call while the window is open: on top at once.
  testing_support::SendUdp(port, "<190>[ISDN] Detect call at bri1 from 0312345678/1");
  const QRect outer(0, 0, 640, 300);
  const bool ready = WaitUntil([&] {
    return journal.ListView1->RowCount() == 6 && window.windowHandle() &&
           window.windowHandle()->isExposed() && window.frameGeometry() == outer;
  });
  if (!ready) {
    const QRect frame = window.frameGeometry();
    std::cerr << "the journal window did not show the calls: " << journal.ListView1->RowCount()
              << " rows of 6, "
              << (window.windowHandle() && window.windowHandle()->isExposed() ? "exposed" : "not exposed")
              << ", frame " << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height()
              << " where 0,0 640x300 was asked\n";
    return 1;
  }
  journal.ListView1->SetSelected(2);
  window.repaint();
  QCoreApplication::processEvents();

  const QPixmap shot = window.screen()->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height());
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::cerr << "cannot save the screenshot\n";
    return 1;
  }
  return 0;
}
