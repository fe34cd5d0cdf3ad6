// Shows the logger's main window on a real X display (the screenshot test
// runs this under Xvfb with a window manager), lets a few calls arrive over
// loopback and saves what the X server shows of the window, its frame
// included, as a PNG.
//
// Usage: window_screenshot OUTPUT.png

#include "platform/forms/application.h"
#include "platform/cp932.h"
#include "platform/forms/memo.h"
#include "platform/qt/qt_impl.h"
#include "ringdex/Unit1.h"
#include "ringdex/texts.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QWindow>

#include <iostream>

namespace {

using testing_support::Sjis;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

}  // namespace

// Builds the form in this process from temporary settings and dictionaries, sends it calls, and
// grabs the screen once the list and the frame are as expected. Returns 2 for wrong usage, 1 when
// the window does not get ready or the picture cannot be saved, and 0 on success.
int main(int argc, char** argv) {
  // Comes before the argument count is checked, because QApplication takes the options it knows
  // out of argc and argv.
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: window_screenshot OUTPUT.png\n";
    return 2;
  }
  QTemporaryDir program, work, master;
  int port = 0;
  {
    // The system picks a free port for the probe; the inner scope closes the socket so that the
    // port can be bound again.
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress);
    port = probe.localPort();
  }
  // The bounds written here must agree with the outer rectangle below, or the wait for the frame
  // cannot succeed.
  WriteBytes(program.filePath("ringdex.ini").toStdString(),
             "[SYSTEM]\r\nSERVERPORT=" + std::to_string(port) +
                 "\r\n[DIC]\r\nDIR=" + master.path().toStdString() +
                 "\r\n[POS]\r\nT=0\r\nL=0\r\nH=220\r\nW=560\r\n");
  WriteBytes(master.filePath("teldic.txt").toStdString(), "");
  WriteBytes(work.filePath("teldic.txt").toStdString(),
             Sjis("0312345678,山田商店\r\n09011112222,佐藤様(携帯)\r\n"));
  WriteBytes(work.filePath("shigai.txt").toStdString(), Sjis("大阪,06,061234,大阪市\r\n"));
  // Done before the form is built: the form is given the paths of the settings and the program
  // folder, but not this one.
  QDir::setCurrent(work.path());

  application::SetTitle(texts::kProductTitle);
  TForm1 form(program.filePath("ringdex.ini").toStdString(), program.path().toStdString());
  form.Show();
  QWidget& window = *qt_forms::WidgetOf(form);

  const char* calls[] = {"0312345678/1", "09011112222", "???", "0612345678"};
  QUdpSocket sender;
  for (const char* number : calls) {
    const std::string datagram =
        std::string("<190>[ISDN] Detect call at bri1 from ") + number;
    sender.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()),
                         QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
  }
  // The window manager's frame stands at the stored bounds once it is known.
  const QRect outer(0, 0, 560, 220);
  // Four calls make five lines, as the list holds one line besides them. The window handle is null
  // until a native window exists, hence the test before isExposed.
  const bool ready = WaitUntil([&] {
    return form.Memo1->Lines().Count() == 5 && window.windowHandle() &&
           window.windowHandle()->isExposed() && window.frameGeometry() == outer;
  });
  if (!ready) {
    const QRect frame = window.frameGeometry();
    std::cerr << "the window did not show the calls: " << form.Memo1->Lines().Count() << " lines of 5, "
              << (window.windowHandle() && window.windowHandle()->isExposed() ? "exposed" : "not exposed")
              << ", frame " << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height()
              << " where 0,0 560x220 was asked\n";
    return 1;
  }
  // Paints the final state at once, then lets pending events run before the screen is read.
  window.repaint();
  QCoreApplication::processEvents();

  // Window 0 is the whole screen; grabbing the window's own id would leave out the frame, which
  // the window manager draws.
  const QPixmap shot = window.screen()->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height());
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::cerr << "cannot save the screenshot\n";
    return 1;
  }
  return 0;
}
